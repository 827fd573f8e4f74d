# Runs one driver scenario on a fresh data folder so scenarios never see each other's files. A
# scenario must also leave the game with a way forward: the last command waits for one.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SCRIPT} lines)
file(WRITE ${WORK}.jsonl "${lines}\n{\"cmd\":\"way_forward\",\"within\":10}\n")
execute_process(COMMAND ${UPMERGE} --headless --script ${WORK}.jsonl --data-dir ${WORK} --seed 1
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario failed (exit ${rc})")
endif()
