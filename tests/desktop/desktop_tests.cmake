# Desktop window tests: the renderer's CPU side (meshes, text layout), a real GL frame under a
# display (Xvfb in CI) and the `offramp` program played through a level. Tests that need a
# display skip themselves when none can be opened.
file(GLOB desktop_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/desktop/*.cpp)
add_executable(offramp_desktop_tests ${desktop_test_srcs})
target_link_libraries(offramp_desktop_tests PRIVATE offramp_desktop_lib
  GTest::gtest GTest::gtest_main)
target_compile_definitions(offramp_desktop_tests PRIVATE
  OFFRAMP_FONT_DIR="${OFFRAMP_FONT_BUILD_DIR}"
  OFFRAMP_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/tmp"
  OFFRAMP_DESKTOP_BIN="$<TARGET_FILE:offramp>")
gtest_discover_tests(offramp_desktop_tests DISCOVERY_TIMEOUT 60)
