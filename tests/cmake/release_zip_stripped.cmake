# The release ZIP holds the program without its symbol table, while the
# program as built keeps one (so that the check can tell the two apart).
#   cmake -DBUILD_DIR=... -DPROGRAM=... -DWORK_DIR=... -P release_zip_stripped.cmake

# The COFF header's PointerToSymbolTable and NumberOfSymbols, as one hex text.
function(symbol_table exe out)
  file(READ ${exe} pe_offset OFFSET 60 LIMIT 4 HEX)
  # little-endian bytes to a number
  string(SUBSTRING ${pe_offset} 6 2 b3)
  string(SUBSTRING ${pe_offset} 4 2 b2)
  string(SUBSTRING ${pe_offset} 2 2 b1)
  string(SUBSTRING ${pe_offset} 0 2 b0)
  math(EXPR at "0x${b3}${b2}${b1}${b0} + 4 + 8")
  file(READ ${exe} table OFFSET ${at} LIMIT 8 HEX)
  set(${out} ${table} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -B ${WORK_DIR}
                        --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status})")
endif()
file(GLOB zips ${WORK_DIR}/*.zip)
list(LENGTH zips count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one ZIP, found: ${zips}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zips} WORKING_DIRECTORY ${WORK_DIR}/unpacked
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK_DIR}/unpacked/quorvane.exe)
  message(FATAL_ERROR "the ZIP holds no quorvane.exe")
endif()
symbol_table(${PROGRAM} built)
symbol_table(${WORK_DIR}/unpacked/quorvane.exe packed)
if(built STREQUAL "0000000000000000")
  message(FATAL_ERROR "the program as built has no symbol table: nothing to compare with")
endif()
if(NOT packed STREQUAL "0000000000000000")
  message(FATAL_ERROR "the program in the ZIP keeps a symbol table (${packed})")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
