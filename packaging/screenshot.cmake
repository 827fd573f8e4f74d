# Takes the AppStream screenshot: the main screen as a new player first sees it, once its
# opening has settled, by the headless driver's snapshot on a data folder of its own.
#   cmake -DUPMERGE=BINARY -DOUT=FILE.png -DWORK=DIR -P screenshot.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${WORK}/script.jsonl
     "{\"cmd\":\"frames\",\"n\":90}\n"
     "{\"cmd\":\"state\"}\n"
     "{\"cmd\":\"expect\",\"path\":\"scene\",\"eq\":\"Ana_Ekran\"}\n"
     "{\"cmd\":\"snapshot\",\"path\":\"${OUT}\"}\n")
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${UPMERGE} --headless --script ${WORK}/script.jsonl
                        --data-dir ${WORK}/data --seed 1
                RESULT_VARIABLE rc OUTPUT_FILE ${WORK}/answers.jsonl)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT})
  message(FATAL_ERROR "the screenshot run failed (exit ${rc}); answers in ${WORK}/answers.jsonl")
endif()
