# cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallAndPlay.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/droplets share/applications/droplets.desktop
          share/icons/hicolor/256x256/apps/droplets.png share/droplets/assets/scenes/Game.json)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

execute_process(COMMAND "${prefix}/bin/droplets" --version
  OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^droplets [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version printed '${version}' (exit ${rc})")
endif()

# Run from an unrelated folder, so nothing but the installed copy can supply the assets.
execute_process(COMMAND "${prefix}/bin/droplets" --headless --autoplay --quit-after-wins 1
    --fixed-dt 0.0166667 --frames 20000 --data-dir "${WORK_DIR}/data"
  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}): ${err}")
endif()
file(READ "${WORK_DIR}/data/droplets.log" log)
if(NOT log MATCHES "\"level\":2")
  message(FATAL_ERROR "the installed game did not win level 1")
endif()
file(REAL_PATH "${prefix}/share/droplets/assets" installed_assets)
string(FIND "${log}" "assets ${installed_assets}" at)
if(at EQUAL -1)
  file(TO_CMAKE_PATH "${prefix}/bin/../share/droplets/assets" lexical)
  string(FIND "${log}" "assets ${lexical}" at)
endif()
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not play on its installed assets")
endif()
