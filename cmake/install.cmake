# `cmake --install` (and the .deb, cmake/package.cmake): the program in bin/,
# the content and the generated content (sounds, charts) in share/quorest/,
# where the program looks for them (app/options.cpp), the desktop entry, the
# AppStream metainfo and the icon in the icon theme's sizes.
include(GNUInstallDirs)
if(TARGET quorest)
  install(TARGETS quorest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${QUOREST_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorest/content)
# Generated at build time; absent until the song generator has run. The web
# build's icons are the page's, not the installed game's.
install(DIRECTORY ${QUOREST_GENERATED_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorest/generated OPTIONAL
  PATTERN "*.stamp" EXCLUDE PATTERN "icons" EXCLUDE)
# Both named by the game's id (QUOREST_APP_ID, from QUOREST_APP_DOMAIN), as
# AppStream asks: the metainfo's <id> and <launchable> are filled in with it.
configure_file(${CMAKE_SOURCE_DIR}/backends/sdl/quorest.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/share/${QUOREST_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/backends/sdl/quorest.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME ${QUOREST_APP_ID}.desktop)
install(FILES ${CMAKE_BINARY_DIR}/share/${QUOREST_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUOREST_CONTENT_DIR}/art/icon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME quorest.svg)
# The PNG sizes made by tools/webicons at build time.
install(DIRECTORY ${CMAKE_BINARY_DIR}/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor OPTIONAL)
# Debian keeps a package's licence as /usr/share/doc/<package>/copyright.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorest RENAME copyright)
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
