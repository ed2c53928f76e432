# Installs the build into a fresh folder and checks the tree: the program, the
# content and generated content where the program looks for them, the desktop
# entry and the icon; then the installed program runs a scene from there.
#   -DBUILD=build folder -DPREFIX=where to install -DAPP_ID=the game's id (QUOREST_APP_ID)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
foreach(f bin/quorest share/quorest/content/build.json share/quorest/content/input.json
          share/quorest/content/scenes/battle.json share/quorest/generated/sounds/HUONGDAN.wav
          share/quorest/generated/charts/level1_player.json
          share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
          share/icons/hicolor/scalable/apps/quorest.svg share/icons/hicolor/48x48/apps/quorest.png
          share/icons/hicolor/256x256/apps/quorest.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB stamps ${PREFIX}/share/quorest/generated/*.stamp)
if(stamps)
  message(FATAL_ERROR "build stamps installed: ${stamps}")
endif()
file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<id>${APP_ID}</id>" OR NOT metainfo MATCHES "desktop-id\">${APP_ID}.desktop<")
  message(FATAL_ERROR "the metainfo is not named by ${APP_ID}:\n${metainfo}")
endif()
file(READ ${PREFIX}/share/applications/${APP_ID}.desktop entry)
if(NOT entry MATCHES "Exec=quorest" OR NOT entry MATCHES "Icon=quorest")
  message(FATAL_ERROR "the desktop entry does not start quorest with its icon:\n${entry}")
endif()
# From elsewhere, so only the installed content can be found.
execute_process(COMMAND ${PREFIX}/bin/quorest sim --scene battle --set int:Level2=1 --steps 300 --quiet --report -
  WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT report MATCHES "\"scene\": \"battle\"" OR report MATCHES "not found")
  message(FATAL_ERROR "the installed game did not run its battle (${rc}):\n${report}\n${err}")
endif()
