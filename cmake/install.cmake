# `cmake --install`: the program in bin/, the content and the generated content
# (sounds, charts) in share/quorest/, where the program looks for them
# (app/options.cpp), a desktop entry and the icon.
include(GNUInstallDirs)
if(TARGET quorest)
  install(TARGETS quorest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${QUOREST_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorest/content)
# Generated at build time; absent until the song generator has run.
install(DIRECTORY ${QUOREST_GENERATED_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorest/generated OPTIONAL
  PATTERN "*.stamp" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/backends/sdl/quorest.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUOREST_CONTENT_DIR}/art/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME quorest.svg OPTIONAL)
