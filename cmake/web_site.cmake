# The web build as a step of a host build: ${CMAKE_BINARY_DIR}/web becomes
# the static site, built by emscripten in ${CMAKE_BINARY_DIR}/web-build from
# this build's generated sounds and charts. The browser tests (tests/web) use it.
find_program(QUOREST_EMCMAKE emcmake)
find_program(QUOREST_CHROMIUM NAMES chromium chromium-browser)
find_program(QUOREST_NODE node)
if(NOT QUOREST_EMCMAKE OR NOT QUOREST_NODE)
  message(STATUS "Web build left out: emscripten or node not found (scripts/install-deps.sh --web installs them)")
  return()
endif()
set(QUOREST_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/web)
set(QUOREST_WEB_BUILD_DIR ${CMAKE_BINARY_DIR}/web-build)
set(QUOREST_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake CACHE FILEPATH "emscripten's CMake toolchain file")
add_custom_target(quorest_web_site ALL
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${QUOREST_WEB_BUILD_DIR} -G Ninja
          -DCMAKE_TOOLCHAIN_FILE=${QUOREST_EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
          -DQUOREST_WERROR=${QUOREST_WERROR}
          -DQUOREST_WEB_GENERATED=${QUOREST_GENERATED_DIR} -DQUOREST_WEB_SITE=${QUOREST_WEB_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${CMAKE_COMMAND} --build ${QUOREST_WEB_BUILD_DIR}
  COMMENT "Building the web frontend (emscripten) into ${QUOREST_WEB_SITE_DIR}"
  USES_TERMINAL
  VERBATIM)
add_dependencies(quorest_web_site quorest_generated_content)
if(TARGET quorest_web_icons)
  add_dependencies(quorest_web_site quorest_web_icons)
endif()
