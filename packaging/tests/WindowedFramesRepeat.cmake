cmake_minimum_required(VERSION 3.25)
# Two windowed runs with the same seed and frame count draw the same picture (the fixed-step
# clock that the metainfo screenshots rely on); a run to a later frame draws another one, so
# the pictures show a moving race, not a still screen.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(shoot name frames)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LINERACER_ASSETS
      XDG_DATA_HOME=${WORK}/${name}/data XDG_CONFIG_HOME=${WORK}/${name}/config
      ${GAME} --race 0 --autoplay --seed 7 --frames ${frames} --screenshot ${WORK}/${name}.png
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc OR NOT EXISTS ${WORK}/${name}.png)
    message(FATAL_ERROR "windowed run ${name} (${frames} frames) failed (exit ${rc}):\n${out}")
  endif()
endfunction()
shoot(first 420)
shoot(second 420)
shoot(later 450)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.png ${WORK}/second.png RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "two windowed runs of 420 frames with seed 7 drew different pictures: ${WORK}/first.png, ${WORK}/second.png")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.png ${WORK}/later.png RESULT_VARIABLE differ)
if(NOT differ)
  message(FATAL_ERROR "frames 420 and 450 drew the same picture: the race did not move")
endif()
file(REMOVE_RECURSE ${WORK})
