# The committed icon data must be exactly what tools/make_icons.py makes.
#   cmake -DPYTHON=... -DSOURCE_DIR=... -DWORK_DIR=... -P icons_match.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/tools/make_icons.py ${WORK_DIR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tools/make_icons.py failed (${status})")
endif()
foreach(file res/quorvane.ico ui/choose_file_icon_data.cpp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${file} ${SOURCE_DIR}/${file}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${file} differs from what tools/make_icons.py makes")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
