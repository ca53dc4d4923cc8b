# Bakes the atlas afresh and fails when the kept copy in assets/fonts differs from it.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${TOOL}" --out "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_glyphs failed (${rc})")
endif()
foreach(name glyphs.png glyphs.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${KEPT}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "assets/fonts/${name} is stale: run make_glyphs --out assets/fonts")
  endif()
endforeach()
