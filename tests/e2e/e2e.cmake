# Tests of the window frontend, read at the end of the project (from
# backends/sdl/CMakeLists.txt), when the app and the test support exist.
#   window_tests  (label window): its pieces on small fixture scenes, offscreen.
#   e2e_tests     (label e2e): the real game's sound, recorded play replayed.
#   screenshot_*  (label e2e): the built program writes a picture of each
#                 scene, png_check checks it is a real picture.
find_package(GTest REQUIRED CONFIG)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
include(GoogleTest)

set(QUOREST_E2E_DIR ${CMAKE_SOURCE_DIR}/tests/e2e)
set(QUOREST_E2E_OUT ${CMAKE_BINARY_DIR}/tests/e2e)
set(QUOREST_E2E_ENV "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

add_executable(window_tests ${QUOREST_E2E_DIR}/key_bindings_test.cpp ${QUOREST_E2E_DIR}/window_test.cpp
  ${QUOREST_E2E_DIR}/window_start_test.cpp ${QUOREST_E2E_DIR}/window_calibration_test.cpp
  ${QUOREST_E2E_DIR}/soft_blend_test.cpp ${QUOREST_E2E_DIR}/sprite_tiles_test.cpp
  ${QUOREST_E2E_DIR}/texture_eviction_test.cpp)
add_dependencies(window_tests quorest)
add_executable(e2e_tests ${QUOREST_E2E_DIR}/sound_test.cpp ${QUOREST_E2E_DIR}/play_test.cpp ${QUOREST_E2E_DIR}/window_keys_test.cpp ${QUOREST_E2E_DIR}/window_pad_test.cpp ${QUOREST_E2E_DIR}/window_rebind_test.cpp
  ${QUOREST_E2E_DIR}/window_stall_test.cpp ${QUOREST_E2E_DIR}/window_stamp_test.cpp ${QUOREST_E2E_DIR}/window_tap_timing_test.cpp)
add_executable(png_check ${QUOREST_E2E_DIR}/png_check.cpp)
# The layout tour in the window: a picture of every scene's sights per screen shape.
add_executable(layout_shots_tests ${QUOREST_E2E_DIR}/layout_shots_test.cpp)
target_link_libraries(layout_shots_tests PRIVATE quorest_layout_tour)
foreach(t window_tests e2e_tests layout_shots_tests)
  quorest_unity_test(${t})
  target_link_libraries(${t} PRIVATE quorest_sdl quorest_test_support GTest::gtest_main quorest_warnings)
  target_compile_definitions(${t} PRIVATE QUOREST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUOREST_E2E_OUT})
endforeach()
target_link_libraries(png_check PRIVATE SDL2::SDL2 SDL2_image::SDL2_image quorest_warnings)
set_target_properties(png_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUOREST_E2E_OUT})
if(TARGET quorest_generated_content)
  add_dependencies(e2e_tests quorest_generated_content)
  add_dependencies(layout_shots_tests quorest_generated_content)
endif()

gtest_discover_tests(window_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS window ENVIRONMENT "${QUOREST_E2E_ENV}")
# A recorded play runs the window in real time: alone, so the machine's other
# tests do not starve its frames.
gtest_discover_tests(e2e_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS e2e RUN_SERIAL TRUE ENVIRONMENT "${QUOREST_E2E_ENV}")
# Each shape draws for a minute or more: started first (COST).
gtest_discover_tests(layout_shots_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS e2e TIMEOUT 600 COST 80 ENVIRONMENT "${QUOREST_E2E_ENV}")

# One picture per scene. Each run starts from its own empty store; --set fills
# in what the scene reads (the battle's level, a recorded result).
#   name  steps  args...
function(quorest_screenshot name steps checks)
  set(args ${ARGN})
  add_test(NAME screenshot_${name}
    COMMAND ${CMAKE_COMMAND}
      -DQUOREST=$<TARGET_FILE:quorest> -DPNG_CHECK=$<TARGET_FILE:png_check>
      -DOUT=${QUOREST_E2E_OUT}/screenshots/${name}.png -DSTEPS=${steps}
      "-DARGS=${args}" "-DCHECKS=${checks}"
      -P ${QUOREST_E2E_DIR}/screenshot.cmake)
  # About a second per 60 steps: the cost ctest orders by.
  math(EXPR cost "${steps} / 60 + 1")
  set_tests_properties(screenshot_${name} PROPERTIES LABELS e2e TIMEOUT 120 COST ${cost}
    ENVIRONMENT "${QUOREST_E2E_ENV}")
endfunction()
include(${QUOREST_E2E_DIR}/screenshots.cmake)

add_test(NAME install_tree
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${QUOREST_E2E_OUT}/install -DAPP_ID=${QUOREST_APP_ID}
    -P ${QUOREST_E2E_DIR}/install_check.cmake)
set_tests_properties(install_tree PROPERTIES LABELS e2e TIMEOUT 120)
