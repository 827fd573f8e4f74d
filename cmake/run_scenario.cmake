# Runs one driver scenario on a fresh data folder so scenarios never see each other's files.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${UPMERGE} --headless --script ${SCRIPT} --data-dir ${WORK} --seed 1
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario failed (exit ${rc})")
endif()
