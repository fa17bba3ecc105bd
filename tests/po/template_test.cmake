# Extracts the sources' messages afresh and compares them with po/picnic.pot both ways: a
# message the code gained or lost since the template was made fails, naming it.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DPOT=${WORK}/fresh.pot -P ${ROOT}/po/extract.cmake
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "extracting the messages failed")
endif()
foreach(pair "${WORK}/fresh.pot;${POT}" "${POT};${WORK}/fresh.pot")
  list(GET pair 0 def)
  list(GET pair 1 ref)
  execute_process(COMMAND msgcmp --use-untranslated ${def} ${ref} RESULT_VARIABLE status ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "po/picnic.pot is out of date (cmake --build <build> --target picnic_pot):\n${out}")
  endif()
endforeach()
