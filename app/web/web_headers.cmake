# Header-only libraries for the web build. The Emscripten toolchain searches only its own sysroot,
# and adding -I/usr/include would mix the host's C library headers into the browser build; so
# just the headers we use are copied from Debian's packages into a build-tree folder, and that
# folder alone is put on the include path. Nothing is copied into the repository.
set(OFFRAMP_WEB_HEADER_DIR ${CMAKE_BINARY_DIR}/web-include)
set(OFFRAMP_HOST_INCLUDE_DIR /usr/include CACHE PATH
  "Where nlohmann-json3-dev and libstb-dev installed their headers")

foreach(required nlohmann/json.hpp stb/stb_truetype.h stb/stb_image_write.h)
  if(NOT EXISTS ${OFFRAMP_HOST_INCLUDE_DIR}/${required})
    message(FATAL_ERROR "${OFFRAMP_HOST_INCLUDE_DIR}/${required} is missing: install "
                        "nlohmann-json3-dev and libstb-dev (scripts/setup does), or set "
                        "OFFRAMP_HOST_INCLUDE_DIR to the folder that holds them")
  endif()
endforeach()

# nlohmann's json.hpp includes its own detail/ tree, so the whole nlohmann folder is needed.
file(COPY ${OFFRAMP_HOST_INCLUDE_DIR}/nlohmann DESTINATION ${OFFRAMP_WEB_HEADER_DIR})
file(COPY ${OFFRAMP_HOST_INCLUDE_DIR}/stb/stb_truetype.h ${OFFRAMP_HOST_INCLUDE_DIR}/stb/stb_image_write.h
  DESTINATION ${OFFRAMP_WEB_HEADER_DIR}/stb)

# The same target name find_package gives the native builds, so the libraries link it unchanged.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${OFFRAMP_WEB_HEADER_DIR})
# stb is included as <stb/...> by the renderer; every library gets the folder.
include_directories(SYSTEM ${OFFRAMP_WEB_HEADER_DIR})

# platform/core/coro.h picks <experimental/coroutine> on purpose here (this libc++ has nothing
# else); clang 14 would warn about it in every file with a timed sequence.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The page is downloaded on every first visit: optimise for size. -Oz also on the link, where
# Binaryen shrinks the module again; link-time optimisation across the libraries and the small
# allocator (the game allocates little after start) take some 23 KB more off the gzip'd module.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG")
add_link_options($<$<CONFIG:Release>:-Oz> $<$<CONFIG:Release>:-flto> -sMALLOC=emmalloc)

# Debian's emcc runs its JavaScript optimiser under node with the modules of /usr/share/nodejs
# (acorn), which node only finds through NODE_PATH. Set here for every link, so a plain
# `cmake --build build/web` works from any shell.
set(OFFRAMP_EMSCRIPTEN_NODE_PATH /usr/share/nodejs CACHE PATH "NODE_PATH for Debian's emcc")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${OFFRAMP_EMSCRIPTEN_NODE_PATH})
