# The browser test of the web page: Playwright (playwright-core from npm, in tests/web/node_modules)
# driving the system's Chromium against the page the web preset built (build/web/app/web). It
# runs from the native test build, so `ctest` covers it once scripts/test has built the page;
# whatever is missing (node, chromium, the npm package, the page) makes the test report itself
# skipped with the fix, not fail.
set(OFFRAMP_WEB_PAGE_DIR ${PROJECT_SOURCE_DIR}/build/web/app/web CACHE PATH
  "The built web page the browser test loads (the web preset's app/web folder)")
find_program(OFFRAMP_NODE NAMES node nodejs)
find_program(OFFRAMP_CHROMIUM NAMES chromium chromium-browser)

set(web_test_dir ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(web_skip "")
if(NOT OFFRAMP_NODE)
  set(web_skip "node is not installed (scripts/setup installs nodejs)")
elseif(NOT OFFRAMP_CHROMIUM)
  set(web_skip "chromium is not installed (scripts/setup installs it)")
endif()

if(web_skip)
  add_test(NAME web/page COMMAND sh -c "echo 'web/page skipped: $0'; exit 77" "${web_skip}")
else()
  # The page and the npm package are looked for when the test runs, since the web build may be
  # made after this one is configured.
  add_test(NAME web/page
    COMMAND sh -c [=[
      if [ ! -f "$OFFRAMP_WEB_DIR/offramp.js" ]; then
        echo "web/page skipped: no web build in $OFFRAMP_WEB_DIR (cmake --preset web && cmake --build build/web)"; exit 77
      fi
      if [ ! -d node_modules/playwright-core ]; then
        echo "web/page skipped: playwright-core is not installed (cd tests/web && npm ci)"; exit 77
      fi
      exec "$0" --test --test-reporter=tap page.test.mjs]=] ${OFFRAMP_NODE}
    WORKING_DIRECTORY ${web_test_dir})
  set_tests_properties(web/page PROPERTIES
    ENVIRONMENT "OFFRAMP_WEB_DIR=${OFFRAMP_WEB_PAGE_DIR};OFFRAMP_LEVELS=$<TARGET_FILE:offramp-levels>;OFFRAMP_WEB_ARTIFACTS=${CMAKE_CURRENT_BINARY_DIR}/web-artifacts;CHROMIUM=${OFFRAMP_CHROMIUM}"
    TIMEOUT 600)
endif()
set_tests_properties(web/page PROPERTIES SKIP_RETURN_CODE 77 LABELS web)
