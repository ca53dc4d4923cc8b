# Dependencies that no Debian package carries, fetched from their upstream repositories with
# FetchContent and pinned by commit, so that a build with a network gets exactly that release.
#
# ../shared/deps/ beside the repository (any clone: a worktree, CI's fresh clone) holds
# unmodified copies of the same releases. When the copy is there and no
# FETCHCONTENT_SOURCE_DIR_<NAME> was given, the build takes it as it stands: no network, no
# copying, nothing written into it. Included by Dependencies.cmake and by Web.cmake, so the
# desktop and the browser builds compile the same sources.
include(FetchContent)

# droplets_upstream(name folder repository commit): declares `name`, pointing
# FETCHCONTENT_SOURCE_DIR_<NAME> at ../shared/deps/<folder> when that holds the release.
function(droplets_upstream name folder repository commit)
  string(TOUPPER "${name}" upper)
  get_filename_component(deps "${CMAKE_SOURCE_DIR}/../shared/deps" ABSOLUTE)
  set(copy "${deps}/${folder}")
  # A build folder made when another release was pinned still names that release's copy:
  # it follows the pin. A folder given by hand (outside ../shared/deps) stays.
  set(given "${FETCHCONTENT_SOURCE_DIR_${upper}}")
  string(FIND "${given}" "${deps}/" in_deps)
  if(DEFINED FETCHCONTENT_SOURCE_DIR_${upper} AND in_deps EQUAL 0 AND NOT given STREQUAL copy
     AND EXISTS "${copy}/CMakeLists.txt")
    set(FETCHCONTENT_SOURCE_DIR_${upper} "${copy}" CACHE PATH
        "Local copy of ${name} (an unmodified upstream release)" FORCE)
  endif()
  if(NOT DEFINED FETCHCONTENT_SOURCE_DIR_${upper} AND EXISTS "${copy}/CMakeLists.txt")
    set(FETCHCONTENT_SOURCE_DIR_${upper} "${copy}" CACHE PATH
        "Local copy of ${name} (an unmodified upstream release)")
  endif()
  if(DEFINED FETCHCONTENT_SOURCE_DIR_${upper} AND
     NOT EXISTS "${FETCHCONTENT_SOURCE_DIR_${upper}}/CMakeLists.txt")
    message(FATAL_ERROR "FETCHCONTENT_SOURCE_DIR_${upper} names "
            "'${FETCHCONTENT_SOURCE_DIR_${upper}}', which holds no CMakeLists.txt")
  endif()
  # SYSTEM: its headers raise no warnings in our -Werror code.
  FetchContent_Declare(${name} GIT_REPOSITORY "${repository}" GIT_TAG "${commit}" SYSTEM)
endfunction()

# Box2D's upstream main at a fixed commit (3.2.0 in development, no tag yet): its island
# merge, union-find splitting and own task scheduler step a droplet pile about twice as fast
# as v3.1.1 (README, Dependencies). Positions stay single precision (large-world mode off).
# As a dependency its samples, tests and heavy validation are off (those options are read
# only when it is the top-level project). It builds with its own warning set and none of
# our -Werror: its code is not ours to fix.
set(BOX2D_DOUBLE_PRECISION OFF CACHE BOOL "" FORCE)
# On x86-64 desktops Box2D's solver runs on AVX2: 0.6 of the SSE2 step on a 5,000-droplet
# pile (docs/physics-tuning.md). A CPU without it is refused in one line at start-up
# (platform/physics2d/World.cpp) instead of dying on an illegal instruction.
if(NOT EMSCRIPTEN AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  option(DROPLETS_BOX2D_AVX2 "Box2D's solver on AVX2 (x86-64 desktop builds)" ON)
  set(BOX2D_AVX2 ${DROPLETS_BOX2D_AVX2} CACHE BOOL "" FORCE)
endif()
droplets_upstream(box2d box2d-main-617d32a https://github.com/erincatto/box2d.git
                  617d32ab02570930625bbcb8479f54be9bf8d045)
FetchContent_MakeAvailable(box2d)

# enkiTS 1.11, the task scheduler Box2D's samples use: the benchmarks measure the engine's
# own worker pool against it (bench/physics2d); the game does not link it.
droplets_upstream(enkits enkiTS-1.11 https://github.com/dougbinks/enkiTS.git
                  6ffccbdb1000253d8d513dd7a5ae9226e5023a5c)
function(droplets_use_enkits target)
  if(NOT TARGET enkiTS)
    set(ENKITS_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
    set(ENKITS_BUILD_C_INTERFACE OFF CACHE BOOL "" FORCE)
    FetchContent_MakeAvailable(enkits)
    target_compile_options(enkiTS PRIVATE -w)  # its warnings are not ours to fix
  endif()
  FetchContent_GetProperties(enkits SOURCE_DIR enkits_src)
  target_include_directories(${target} SYSTEM PRIVATE "${enkits_src}/src")
  target_link_libraries(${target} PRIVATE enkiTS)
endfunction()
