# Every outside library comes from a Debian package installed by scripts/setup, except the
# upstream releases of Upstream.cmake (Box2D v3).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(OpenAL REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
find_path(STB_INCLUDE_DIR stb/stb_truetype.h PATHS /usr/include REQUIRED)
include(GoogleTest)
include("${CMAKE_CURRENT_LIST_DIR}/Upstream.cmake")

add_library(deps_glm INTERFACE)
target_include_directories(deps_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(deps_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

add_library(deps_stb INTERFACE)
target_include_directories(deps_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
