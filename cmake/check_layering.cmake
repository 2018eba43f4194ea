# The layering the README promises, checked on every include of platform/ and game/:
#   app -> game -> platform, with game/art (the game's meshes, sprites, effects, poses) beside
#   the renderer and linked only by the windowed front ends.
# Runs at configure time (include() from the top CMakeLists.txt) and again in every build
# whose sources changed (cmake -DOFFRAMP_SOURCE_DIR=... -P cmake/check_layering.cmake), so a
# file that includes across a forbidden edge stops the build with its line and the reason.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

if(NOT OFFRAMP_SOURCE_DIR)
  message(FATAL_ERROR "check_layering.cmake: set OFFRAMP_SOURCE_DIR to the repository root")
endif()

# One rule: files whose path (from the root) matches FROM, but not UNLESS_FROM, must not
# include a header matching INCLUDE, unless it matches ALLOW.
set(_offramp_rules)
function(offramp_forbid)
  cmake_parse_arguments(R "" "FROM;UNLESS_FROM;INCLUDE;ALLOW;WHY" "" ${ARGN})
  list(LENGTH _offramp_rules n)
  set(_offramp_rule_${n}_from "${R_FROM}" PARENT_SCOPE)
  set(_offramp_rule_${n}_unless_from "${R_UNLESS_FROM}" PARENT_SCOPE)
  set(_offramp_rule_${n}_include "${R_INCLUDE}" PARENT_SCOPE)
  set(_offramp_rule_${n}_allow "${R_ALLOW}" PARENT_SCOPE)
  set(_offramp_rule_${n}_why "${R_WHY}" PARENT_SCOPE)
  list(APPEND _offramp_rules ${n})
  set(_offramp_rules ${_offramp_rules} PARENT_SCOPE)
endfunction()

offramp_forbid(FROM "^platform/" INCLUDE "^(game|app|tools)/"
  WHY "the engine knows no game: the front ends register the game's content with it by name")
offramp_forbid(FROM "^platform/" UNLESS_FROM "^platform/(render|backends)/"
  INCLUDE "^platform/(render|backends)/"
  WHY "the engine below the renderer knows no window: nothing but the front ends draws")
offramp_forbid(FROM "^platform/render/" INCLUDE "^platform/backends/"
  WHY "the renderer draws into whatever GL context a backend hands it")
offramp_forbid(FROM "^game/" INCLUDE "^(app|tools)/"
  WHY "the game is driven by the front ends, never the other way round")
offramp_forbid(FROM "^game/" INCLUDE "^(platform/backends/|SDL|AL/|emscripten|GLES|GL/)"
  WHY "game code runs on every backend and must not know which one was linked")
offramp_forbid(FROM "^game/" UNLESS_FROM "^game/art/" INCLUDE "^platform/render/"
  WHY "the game names its art (game/art/names.h) but does not link the renderer")
offramp_forbid(FROM "^game/" UNLESS_FROM "^game/art/" INCLUDE "^game/art/"
  ALLOW "^game/art/names\\.h$"
  WHY "only the windowed front ends link the game's art; scripts and scene builders use the names")
offramp_forbid(FROM "^game/art/" INCLUDE "^game/" ALLOW "^game/art/"
  WHY "the art draws by name and knows none of the game's classes")

# Every C++ file of the tree: the layer rules above name the folders they apply to, and the
# internal-header rule below applies to all of them (tests, tools and front ends included).
file(GLOB_RECURSE _offramp_layered RELATIVE ${OFFRAMP_SOURCE_DIR}
  ${OFFRAMP_SOURCE_DIR}/platform/*.h ${OFFRAMP_SOURCE_DIR}/platform/*.cpp
  ${OFFRAMP_SOURCE_DIR}/game/*.h ${OFFRAMP_SOURCE_DIR}/game/*.cpp
  ${OFFRAMP_SOURCE_DIR}/app/*.h ${OFFRAMP_SOURCE_DIR}/app/*.cpp
  ${OFFRAMP_SOURCE_DIR}/tests/*.h ${OFFRAMP_SOURCE_DIR}/tests/*.cpp
  ${OFFRAMP_SOURCE_DIR}/bench/*.h ${OFFRAMP_SOURCE_DIR}/bench/*.cpp
  ${OFFRAMP_SOURCE_DIR}/fuzz/*.h ${OFFRAMP_SOURCE_DIR}/fuzz/*.cpp
  ${OFFRAMP_SOURCE_DIR}/tools/*.h ${OFFRAMP_SOURCE_DIR}/tools/*.cpp)

# A header whose first line reads "// Internal to MODULE: ..." (CONVENTIONS.md) belongs to that
# module's files alone: outside MODULE/ the module's umbrella header is the way in, so the
# module can change its insides without breaking anyone.
set(_offramp_internal_headers)
foreach(file ${_offramp_layered})
  if(NOT file MATCHES "\\.h$")
    continue()
  endif()
  file(STRINGS ${OFFRAMP_SOURCE_DIR}/${file} first LIMIT_COUNT 1)
  if(first MATCHES "^// Internal to ([^: ]+):")
    string(REGEX REPLACE "/+$" "" module "${CMAKE_MATCH_1}")
    list(APPEND _offramp_internal_headers ${file})
    set(_offramp_internal_to_${file} ${module})
  endif()
endforeach()

set(_offramp_violations "")
foreach(file ${_offramp_layered})
  file(STRINGS ${OFFRAMP_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" target "${line}")
    if(target IN_LIST _offramp_internal_headers)
      set(module ${_offramp_internal_to_${target}})
      string(LENGTH "${module}/" prefix_length)
      string(SUBSTRING "${file}" 0 ${prefix_length} prefix)
      if(NOT prefix STREQUAL "${module}/")
        string(APPEND _offramp_violations
          "  ${file} includes \"${target}\": that header is internal to ${module} (its first "
          "line says so); include the module's own header instead\n")
      endif()
    endif()
    foreach(n ${_offramp_rules})
      if(NOT file MATCHES "${_offramp_rule_${n}_from}")
        continue()
      endif()
      if(_offramp_rule_${n}_unless_from AND file MATCHES "${_offramp_rule_${n}_unless_from}")
        continue()
      endif()
      if(NOT target MATCHES "${_offramp_rule_${n}_include}")
        continue()
      endif()
      if(_offramp_rule_${n}_allow AND target MATCHES "${_offramp_rule_${n}_allow}")
        continue()
      endif()
      string(APPEND _offramp_violations
        "  ${file} includes \"${target}\": ${_offramp_rule_${n}_why}\n")
    endforeach()
  endforeach()
endforeach()
if(_offramp_violations)
  message(FATAL_ERROR "Includes across a forbidden layer edge (the layers: README.md, "
    "CONVENTIONS.md):\n${_offramp_violations}Move the code to the layer it belongs to, or pass "
    "what it needs down through the engine (a catalogue, a callback) instead of including up.")
endif()
