# The browser build: the engine and the game compiled to WebAssembly with emscripten,
# drawing through WebGL2. Configured by scripts/web (emcmake cmake -B build/web); the
# top-level CMakeLists.txt includes this file instead of Dependencies.cmake then.
#
# Differences from the desktop build, all on purpose:
#  - Bullet is compiled here from its Debian source (build/web-deps/): a native library
#    cannot be linked into WebAssembly. Box2D v3 comes from the same upstream copy as on the
#    desktop (Upstream.cmake), on one thread unless DROPLETS_WEB_WORKERS asks for more.
#  - Header-only libraries come from build/web-deps/include, which links only glm,
#    nlohmann, stb and CLI from /usr/include, so no native system header leaks in.
#  - Browser backends (platform/*/Web*.cpp) take the place of the SDL window and input.
#  - No tests, benchmarks or tools: tests/web drives the page in a browser instead.
set(DROPLETS_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
    "Folder scripts/web fills with Bullet's source and header links")
if(NOT EXISTS "${DROPLETS_WEB_DEPS}/bullet/.unpacked")
  message(FATAL_ERROR "no bullet source in ${DROPLETS_WEB_DEPS}/bullet: run scripts/web")
endif()

# Exceptions carry fatal errors (a broken scene file) to one catch; emscripten turns their
# catching off unless asked. WebAssembly's own exceptions, not emscripten's JavaScript ones:
# those route every call that may throw through a JavaScript trampoline (invoke_*), which
# took about a third of the game scene's load in a CPU profile. -O2 rather than -O3: nearly
# as fast, a smaller download.
string(APPEND CMAKE_CXX_FLAGS " -fwasm-exceptions")
# emscripten 3.1.6's libc++ has only the Coroutines TS header; web/compat/coroutine names
# its types in std, which clang 14 accepts for C++20 coroutines with a deprecation note.
# It also holds the subset of SDL2's header the window and input code use (see there); as
# a plain -I it comes before emscripten's own SDL 1 headers.
include_directories(BEFORE "${CMAKE_SOURCE_DIR}/web/compat")
string(APPEND CMAKE_CXX_FLAGS " -Wno-deprecated-experimental-coroutine")

# The desktop warning set; clang (emscripten's compiler) reports a few things g++ does
# not, and those stay warnings here so the desktop compiler remains the one that gates.
function(droplets_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(DROPLETS_WERROR)
    target_compile_options(${target} PRIVATE -Werror -Wno-error=potentially-evaluated-expression
                                             -Wno-error=unused-const-variable)
  endif()
endfunction()
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

# The threads build (scripts/web makes it beside the one-thread one): Box2D's own scheduler
# on this many workers, the page's thread and workers - 1 WebAssembly threads. Every object
# is compiled with -pthread (shared memory, atomics), Box2D's and Bullet's included.
set(DROPLETS_WEB_WORKERS 1 CACHE STRING "2D physics workers of the browser build (1: no threads)")
if(NOT DROPLETS_WEB_WORKERS MATCHES "^[1-8]$")
  message(FATAL_ERROR "DROPLETS_WEB_WORKERS is ${DROPLETS_WEB_WORKERS}: 1 to 8")
endif()
add_compile_definitions(DROPLETS_WEB_WORKERS=${DROPLETS_WEB_WORKERS})
if(DROPLETS_WEB_WORKERS GREATER 1)
  string(APPEND CMAKE_C_FLAGS " -pthread")
  string(APPEND CMAKE_CXX_FLAGS " -pthread")
endif()

set(DROPLETS_SOURCE_ASSETS "/assets")  # where the packed assets appear in the page

# ---- Dependencies, under the names the module CMakeLists files use ---------------------
add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE "${DROPLETS_WEB_DEPS}/include")

add_library(deps_glm INTERFACE)
target_link_libraries(deps_glm INTERFACE web_headers)
target_compile_definitions(deps_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
add_library(deps_stb INTERFACE)
target_link_libraries(deps_stb INTERFACE web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(CLI11::CLI11 ALIAS web_headers)

add_library(web_openal INTERFACE)
target_link_options(web_openal INTERFACE "-lopenal")
add_library(OpenAL::OpenAL ALIAS web_openal)

add_library(web_gles INTERFACE)
target_link_options(web_gles INTERFACE "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")
add_library(PkgConfig::GLES ALIAS web_gles)

# The desktop window and input go through SDL2; the browser build has no SDL2 (Debian's
# emscripten ships no prebuilt port and the port cannot be downloaded) and replaces both.
add_library(web_no_sdl INTERFACE)
add_library(PkgConfig::SDL2 ALIAS web_no_sdl)

# Box2D v3: its contact solver's SSE2 path runs on WebAssembly SIMD when this emscripten
# compiles it (Box2D then builds with -msimd128 -msse2); otherwise the scalar path.
include(CheckCSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-msimd128 -msse2")
check_c_source_compiles([[
#include <emmintrin.h>
int main(void) {
    __m128 a = _mm_set1_ps(1.0f);
    __m128i b = _mm_castps_si128(_mm_max_ps(_mm_add_ps(a, a), a));
    return _mm_cvtsi128_si32(b) == 0;
}]] DROPLETS_WASM_SIMD)
unset(CMAKE_REQUIRED_FLAGS)
if(DROPLETS_WASM_SIMD)
  set(BOX2D_DISABLE_SIMD OFF CACHE BOOL "Box2D without SIMD" FORCE)
  message(STATUS "Box2D: WebAssembly SIMD")
else()
  set(BOX2D_DISABLE_SIMD ON CACHE BOOL "Box2D without SIMD" FORCE)
  message(STATUS "Box2D: scalar (this emscripten has no WebAssembly SIMD for SSE2)")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/Upstream.cmake")

# Bullet's three core libraries, in single precision like the desktop's libbullet-dev.
# Its own CMake project builds far more (demos, extras); these are all physics3d uses.
set(bullet_src "${DROPLETS_WEB_DEPS}/bullet/src")
file(GLOB_RECURSE bullet_srcs CONFIGURE_DEPENDS "${bullet_src}/LinearMath/*.cpp"
     "${bullet_src}/BulletCollision/*.cpp" "${bullet_src}/BulletDynamics/*.cpp")
list(FILTER bullet_srcs EXCLUDE REGEX "/btThreadSupportWin32\\.cpp$")
add_library(web_bullet STATIC EXCLUDE_FROM_ALL ${bullet_srcs})
target_include_directories(web_bullet SYSTEM PUBLIC "${bullet_src}")
target_compile_options(web_bullet PRIVATE -w)  # not our code: its warnings are not ours to fix
add_library(PkgConfig::BULLET ALIAS web_bullet)

# ---- Engine modules and the game -------------------------------------------------------
# Desktop backends that a Web*.cpp of the same module replaces.
set(web_replaced_sources
    "${CMAKE_SOURCE_DIR}/platform/render/Window.cpp")

set(web_modules log core geometry di assets storage input tween anim audio haptics analytics ui pool
                graphics physics2d physics3d render display)
foreach(mod ${web_modules})
  if(EXISTS "${CMAKE_SOURCE_DIR}/platform/${mod}/CMakeLists.txt")
    add_subdirectory(platform/${mod} EXCLUDE_FROM_ALL)
  endif()
  if(TARGET platform_${mod})
    get_target_property(srcs platform_${mod} SOURCES)
    list(REMOVE_ITEM srcs ${web_replaced_sources})
    set_target_properties(platform_${mod} PROPERTIES SOURCES "${srcs}")
  endif()
endforeach()

add_subdirectory(app EXCLUDE_FROM_ALL)

# ---- The page ---------------------------------------------------------------------------
# build/web/: index.html, droplets.js, droplets.wasm, droplets.data (the assets).
add_executable(droplets_web "${CMAKE_SOURCE_DIR}/web/WebMain.cpp"
               "${CMAKE_SOURCE_DIR}/web/PageProbe.cpp" "${CMAKE_SOURCE_DIR}/web/FrameRecords.cpp")
set_target_properties(droplets_web PROPERTIES OUTPUT_NAME droplets SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_libraries(droplets_web PRIVATE droplets_game)
droplets_warnings(droplets_web)
file(GLOB_RECURSE web_packed CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET droplets_web APPEND PROPERTY LINK_DEPENDS ${web_packed})
math(EXPR web_threads "${DROPLETS_WEB_WORKERS} - 1")
set(web_environment web)
if(web_threads GREATER 0)
  set(web_environment web,worker)  # the pool's workers load droplets.js too
endif()
target_link_options(droplets_web PRIVATE
  "-fwasm-exceptions"
  "-sENVIRONMENT=${web_environment}"
  "-sALLOW_MEMORY_GROWTH=1"
  "-sINITIAL_MEMORY=67108864"
  "-sEXIT_RUNTIME=0"
  "-lidbfs.js"
  "-lhtml5"
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  # droplets.js.symbols beside the page (not served): names for the wasm functions of a CPU
  # profile (tests/web/bench); the shipped wasm stays without them.
  "--emit-symbol-map"
  # SHELL: keeps CMake from folding the repeated --preload-file into one.
  # The assets, the glyph atlas among them (no font file: tools/make_glyphs baked them).
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
if(web_threads GREATER 0)
  target_link_options(droplets_web PRIVATE
    "-pthread"
    # Box2D's threads come from a pool the page fills before main(): none starts mid-game.
    "-sPTHREAD_POOL_SIZE=${web_threads}"
    # Growth with shared memory costs the JS side a view check per access; the wasm side,
    # where the frame's time goes, runs as fast.
    "-Wno-pthreads-mem-growth")
endif()

add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/index.html"
          "${CMAKE_BINARY_DIR}/index.html"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")
add_custom_target(web_page DEPENDS "${CMAKE_BINARY_DIR}/index.html")
add_dependencies(droplets_web web_page)

# ---- Installable and offline ------------------------------------------------------------
# The manifest, its icons (the game's icon from tools/make_icon; tests/webicons checks
# them) and the service worker, whose cache is named by a hash of every file it keeps
# (web/make_worker.py). `web_app` is the whole page; scripts/web builds it.
file(GLOB web_icons CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/icons/*.png")
# ---- The threads build, beside the page -------------------------------------------------
# scripts/web builds the game a second time with WebAssembly threads (DROPLETS_WEB_WORKERS
# above 1, in a folder of its own) and names that folder here: its script, pool worker and
# wasm go to threads/, which the page loads when it is cross-origin isolated. Both builds
# pack the same assets and their loaders fetch droplets.data beside the page, so the
# threads build reads the page's own copy (checked to be the same bytes).
set(DROPLETS_WEB_THREADS_BUILD "" CACHE PATH "The threads build's folder (scripts/web sets it)")
set(web_threads_files "")
if(DROPLETS_WEB_THREADS_BUILD)
  set(threads_in droplets.js droplets.worker.js droplets.wasm)
  list(TRANSFORM threads_in PREPEND "${DROPLETS_WEB_THREADS_BUILD}/" OUTPUT_VARIABLE threads_from)
  list(TRANSFORM threads_in PREPEND "threads/" OUTPUT_VARIABLE web_threads_files)
  list(TRANSFORM web_threads_files PREPEND "${CMAKE_BINARY_DIR}/" OUTPUT_VARIABLE threads_to)
  list(TRANSFORM web_threads_files PREPEND "--only;" OUTPUT_VARIABLE threads_only)
  add_custom_command(OUTPUT ${threads_to}
    COMMAND ${CMAKE_COMMAND} -E compare_files "${DROPLETS_WEB_THREADS_BUILD}/droplets.data"
            "${CMAKE_BINARY_DIR}/droplets.data"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/threads"
    COMMAND ${CMAKE_COMMAND} -E copy ${threads_from} "${CMAKE_BINARY_DIR}/threads"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/precompress.py"
            --directory "${CMAKE_BINARY_DIR}" ${threads_only}
    DEPENDS ${threads_from} "${DROPLETS_WEB_THREADS_BUILD}/droplets.data" droplets_web
            "${CMAKE_SOURCE_DIR}/web/precompress.py"
    COMMENT "The threads build into threads/ (its droplets.data must equal the page's)"
    VERBATIM)
  list(TRANSFORM web_threads_files PREPEND "--on-demand;" OUTPUT_VARIABLE threads_on_demand)
endif()

add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/web/icons"
          "${CMAKE_BINARY_DIR}/icons"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
          "${CMAKE_BINARY_DIR}/manifest.webmanifest"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/make_worker.py"
          --template "${CMAKE_SOURCE_DIR}/web/sw.js" --directory "${CMAKE_BINARY_DIR}"
          ${threads_on_demand}
  # Brotli and gzip copies beside every compressible file, for web/serve.py or any host.
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/web/precompress.py" --directory "${CMAKE_BINARY_DIR}"
  DEPENDS droplets_web "${CMAKE_BINARY_DIR}/index.html" "${CMAKE_SOURCE_DIR}/web/sw.js"
          "${CMAKE_SOURCE_DIR}/web/precompress.py"
          "${CMAKE_SOURCE_DIR}/web/make_worker.py" "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
          ${web_icons} ${web_packed} ${threads_to}
  VERBATIM)
add_custom_target(web_app ALL DEPENDS "${CMAKE_BINARY_DIR}/sw.js")
