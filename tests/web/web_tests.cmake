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

# One ctest case per test file (web/page for page.test.mjs, ...); each shares harness.mjs.
file(GLOB web_test_files RELATIVE ${web_test_dir} CONFIGURE_DEPENDS ${web_test_dir}/*.test.mjs)
foreach(web_test_file IN LISTS web_test_files)
  string(REGEX REPLACE "\\.test\\.mjs$" "" web_test_name ${web_test_file})
  set(web_test web/${web_test_name})
  if(web_skip)
    add_test(NAME ${web_test} COMMAND sh -c "echo '${web_test} skipped: $0'; exit 77" "${web_skip}")
  else()
    # The page and the npm package are looked for when the test runs, since the web build may be
    # made after this one is configured.
    add_test(NAME ${web_test}
      COMMAND sh -c [=[
        if [ ! -f "$OFFRAMP_WEB_DIR/offramp.js" ]; then
          echo "$2 skipped: no web build in $OFFRAMP_WEB_DIR (cmake --preset web && cmake --build build/web)"; exit 77
        fi
        if [ ! -d node_modules/playwright-core ]; then
          echo "$2 skipped: playwright-core is not installed (cd tests/web && npm ci)"; exit 77
        fi
        exec "$0" --test --test-reporter=tap "$1"]=] ${OFFRAMP_NODE} ${web_test_file} ${web_test}
      WORKING_DIRECTORY ${web_test_dir})
    set_tests_properties(${web_test} PROPERTIES
      ENVIRONMENT "OFFRAMP_WEB_DIR=${OFFRAMP_WEB_PAGE_DIR};OFFRAMP_LEVELS=$<TARGET_FILE:offramp-levels>;OFFRAMP_WEB_ARTIFACTS=${CMAKE_CURRENT_BINARY_DIR}/web-artifacts;CHROMIUM=${OFFRAMP_CHROMIUM}"
      TIMEOUT 600)
  endif()
  set_tests_properties(${web_test} PROPERTIES SKIP_RETURN_CODE 77 LABELS web)
endforeach()
