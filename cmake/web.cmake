# The browser build (emcc from Debian's emscripten). Only the platform, the
# game and backends/web are built; tools, tests and benchmarks need the host.
#
# nlohmann-json comes through a folder that holds only it: putting the host's
# /usr/include on the path would hide emscripten's own C library.
set(QUOREST_SDL OFF CACHE BOOL "" FORCE)
set(QUOREST_TESTS OFF CACHE BOOL "" FORCE)
set(QUOREST_BENCH OFF CACHE BOOL "" FORCE)
set(QUOREST_JSON_HEADERS /usr/include/nlohmann CACHE PATH "nlohmann-json's header folder")
set(QUOREST_JSON_DIR ${CMAKE_BINARY_DIR}/json-only)
file(COPY ${QUOREST_JSON_HEADERS} DESTINATION ${QUOREST_JSON_DIR})
add_library(quorest_json INTERFACE)
target_include_directories(quorest_json SYSTEM INTERFACE ${QUOREST_JSON_DIR})
add_library(nlohmann_json::nlohmann_json ALIAS quorest_json)

# The generated sounds and charts come from a host build's songgen.
set(QUOREST_WEB_GENERATED "" CACHE PATH "generated/ folder of a host build (sounds and charts)")
# Where the site is written.
set(QUOREST_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "folder of the static site")

# The game reports bad content with exceptions: they must be caught in the browser too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its clang warns that the experimental coroutine names will go in a later
# version; they are the only ones its library has (platform/time/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
