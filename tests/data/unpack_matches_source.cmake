# Unpacks PICTURE with TOOL into OUT and fails unless OUT equals SOURCE.
execute_process(COMMAND ${TOOL} unpack ${PICTURE} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "icn_tool unpack ${PICTURE} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SOURCE} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${PICTURE} does not match ${SOURCE}: rebuild the pictures target")
endif()
