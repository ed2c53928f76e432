# Runs the built game for one screenshot and checks the picture.
#   -DQUOREST=program -DPNG_CHECK=program -DOUT=file.png -DSTEPS=N
#   -DARGS=extra arguments (a list) -DCHECKS=png_check arguments (a list)
get_filename_component(dir ${OUT} DIRECTORY)
get_filename_component(stem ${OUT} NAME_WE)
file(MAKE_DIRECTORY ${dir})
set(store ${dir}/${stem}.store)
file(REMOVE ${OUT} ${store} ${store}.bak)
execute_process(
  COMMAND ${QUOREST} --store ${store} --fps 60 --seed 7 ${ARGS} --screenshot ${OUT} --after-steps ${STEPS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "quorest ${ARGS} ended with ${rc}:\n${out}${err}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "quorest ${ARGS} wrote no screenshot:\n${out}${err}")
endif()
execute_process(COMMAND ${PNG_CHECK} ${OUT} ${CHECKS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OUT} is not the picture expected")
endif()
