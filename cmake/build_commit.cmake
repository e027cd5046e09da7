# Run at every build (cmake -P): writes OUTPUT from INPUT with the commit the
# sources in SOURCE_DIR stand at. configure_file leaves OUTPUT alone while
# the commit is the same, so nothing is compiled again for it.
set(QUORVANE_BUILD_COMMIT "")
if(GIT)
  execute_process(COMMAND "${GIT}" describe --tags --always --dirty
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE QUORVANE_BUILD_COMMIT
                  RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    set(QUORVANE_BUILD_COMMIT "")
  endif()
endif()
if(QUORVANE_BUILD_COMMIT STREQUAL "")
  set(QUORVANE_BUILD_COMMIT "unbekannt")
endif()
configure_file("${INPUT}" "${OUTPUT}" @ONLY)
