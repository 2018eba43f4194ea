# Writes the page's service worker (web/sw.js) with the version of the files beside it: the
# first 16 hex digits of a SHA-256 over each file's name and contents, so a build that changes
# any of them names a new cache and one that changes none keeps the old.
#   cmake -DSOURCE=web/sw.js -DOUT_DIR=build/web/app/web -DFILES=index.html,offramp.js,... -P
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" FILES "${FILES}")
set(all "")
set(quoted "")
foreach(f ${FILES})
  if(NOT EXISTS ${OUT_DIR}/${f})
    message(FATAL_ERROR "service worker: ${OUT_DIR}/${f} is missing; the page is not built whole")
  endif()
  file(SHA256 ${OUT_DIR}/${f} hash)
  string(APPEND all "${f}:${hash}\n")
  list(APPEND quoted "'${f}'")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 OFFRAMP_CACHE_VERSION)
list(JOIN quoted ", " OFFRAMP_CACHE_FILES)
configure_file(${SOURCE} ${OUT_DIR}/sw.js @ONLY)
