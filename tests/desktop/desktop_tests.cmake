# Desktop window tests: the renderer on its own (meshes, text layout, a real GL frame of a small
# street) and the `offramp` game played through a level. Tests that need a display (Xvfb in
# CI) skip themselves when none can be opened.
set(desktop_test_dir ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
# The system's GL driver and D-Bus keep allocations past exit that LeakSanitizer reports (in
# sanitizer builds); our own leaks are covered by the other test binaries.
set(desktop_test_env "ASAN_OPTIONS=detect_leaks=0")
add_executable(offramp_render_tests ${desktop_test_dir}/test_render_cpu.cpp ${desktop_test_dir}/test_render_gl.cpp)
target_link_libraries(offramp_render_tests PRIVATE offramp_game_art offramp_backend_sdl offramp_backend_headless
  GTest::gtest GTest::gtest_main)
target_compile_definitions(offramp_render_tests PRIVATE
  OFFRAMP_FONT_DIR="${OFFRAMP_FONT_BUILD_DIR}"
  OFFRAMP_FONT_FILE="${OFFRAMP_FONT_FILE}"
  OFFRAMP_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/tmp")
add_dependencies(offramp_render_tests offramp_font)
gtest_discover_tests(offramp_render_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT ${desktop_test_env})

# The game's art as the front ends register it, and every art name the game's scenes use.
add_executable(offramp_art_tests ${desktop_test_dir}/test_game_art.cpp ${desktop_test_dir}/test_city.cpp
  ${desktop_test_dir}/test_larger_text.cpp)
target_link_libraries(offramp_art_tests PRIVATE offramp_game_art offramp_sim_lib
  GTest::gtest GTest::gtest_main)
target_compile_definitions(offramp_art_tests PRIVATE OFFRAMP_FONT_FILE="${OFFRAMP_FONT_FILE}")
add_dependencies(offramp_art_tests offramp_font)
gtest_discover_tests(offramp_art_tests DISCOVERY_TIMEOUT 60)

add_executable(offramp_desktop_tests ${desktop_test_dir}/test_desktop_app.cpp ${desktop_test_dir}/test_redraw.cpp)
target_link_libraries(offramp_desktop_tests PRIVATE offramp_desktop_lib GTest::gtest GTest::gtest_main)
target_compile_definitions(offramp_desktop_tests PRIVATE
  OFFRAMP_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/tmp"
  OFFRAMP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  OFFRAMP_DESKTOP_BIN="$<TARGET_FILE:offramp>")
add_dependencies(offramp_desktop_tests offramp)
gtest_discover_tests(offramp_desktop_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT ${desktop_test_env})
