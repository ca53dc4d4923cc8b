# droplets_warnings(target): the warning set every target of ours builds with.
function(droplets_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(DROPLETS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 reports a false -Wrestrict inside std::string at -O2 (its bug 105651): kept a
    # warning so optimised builds with warnings as errors still build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()

# droplets_module(name [DEPS libs...]): a static library from every .cpp in the
# calling folder, named platform_<name>, with the repository root on its include path.
function(droplets_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  # Web*.cpp are the browser backends; cmake/Web.cmake swaps them in for the desktop ones.
  if(NOT EMSCRIPTEN)
    list(FILTER srcs EXCLUDE REGEX "/Web[A-Za-z0-9_]*\\.cpp$")
  endif()
  if(NOT srcs)
    message(STATUS "platform_${name}: no sources yet, skipped")
    return()
  endif()
  add_library(platform_${name} STATIC ${srcs})
  target_include_directories(platform_${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(platform_${name} PUBLIC ${M_DEPS})
  droplets_warnings(platform_${name})
endfunction()

# droplets_test(name [DEPS libs...]): one GoogleTest binary from every .cpp in the
# calling folder, registered with CTest.
function(droplets_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    # A folder whose tests are still being written: an empty binary keeps callers of
    # target_sources() working.
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/no_tests_yet.cpp" "")
    set(srcs "${CMAKE_CURRENT_BINARY_DIR}/no_tests_yet.cpp")
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(test_${name} PRIVATE
    DROPLETS_SOURCE_ASSETS="${DROPLETS_SOURCE_ASSETS}"
    DROPLETS_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
  droplets_warnings(test_${name})
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# droplets_game_sources(target folders...): compiles the listed app/ folders into a test
# or tool on their own, so one folder's tests do not wait for the whole game to build.
function(droplets_game_sources target)
  set(srcs)
  foreach(folder ${ARGN})
    file(GLOB folder_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/${folder}/*.cpp")
    list(APPEND srcs ${folder_srcs})
  endforeach()
  target_sources(${target} PRIVATE ${srcs})
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/app" "${CMAKE_SOURCE_DIR}")
  foreach(mod log core di assets storage input tween anim audio haptics analytics ui pool
              graphics physics2d physics3d render display)
    if(TARGET platform_${mod})
      target_link_libraries(${target} PRIVATE platform_${mod})
    endif()
  endforeach()
endfunction()

# droplets_test_counts_allocations(target): the test binary counts heap allocations per
# thread (tests/support/AllocationCounter.h) at malloc, calloc, realloc and operator new.
function(droplets_test_counts_allocations target)
  target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support/AllocationCounter.cpp")
endfunction()
