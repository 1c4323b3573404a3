# The image check of configure, against files that are not a Pelmark image and the largest boot
# section one can have: each refusal is one line that names the file and what is wrong with it.
# Arguments: MODULE (cmake/FirmwareImage.cmake), WORK (a scratch folder).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# An image file: its first word from three bytes (none of them 0), then `size` - 3 bytes of filler.
function(write_image name first second third size)
  string(ASCII ${first} ${second} ${third} word)
  math(EXPR filler "${size} - 3")
  string(REPEAT "x" ${filler} rest)
  file(WRITE ${WORK}/${name} "${word}${rest}")
endfunction()

write_image(short.bin 1 1 1 493800)
write_image(long.bin 1 1 1 493806)
# 164,600 boot words: the boot section would be 493,806 bytes.
write_image(boot-past-end.bin 2 130 248 493803)
# 164,599: the boot section is the whole image.
write_image(boot-is-whole.bin 2 130 247 493803)

set(cases
  "short.bin|: 493800 bytes, not 493803$"
  "long.bin|: 493806 bytes, not 493803$"
  "boot-past-end.bin|: boot-length word 164600 puts the boot section \\(493806 bytes\\) past the end of the image$"
  "missing.bin|: no such file$"
  "boot-is-whole.bin|")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 fault)
  execute_process(COMMAND ${CMAKE_COMMAND} -DIMAGE=${WORK}/${name} -P ${MODULE}
    RESULT_VARIABLE failed ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(fault STREQUAL "")
    if(failed)
      message(FATAL_ERROR "${name} was refused:\n${err}")
    endif()
    continue()
  endif()
  if(NOT failed)
    message(FATAL_ERROR "${name} was accepted")
  endif()
  # The refusal is the one line of the error that names the file.
  string(REGEX MATCHALL "[^\n]*${name}[^\n]*" lines "${err}")
  list(LENGTH lines count)
  string(STRIP "${lines}" line)
  if(NOT count EQUAL 1 OR NOT line MATCHES "^firmware image ${WORK}/${name}${fault}")
    message(FATAL_ERROR "${name}: expected one line 'firmware image ${WORK}/${name}${fault}', got:\n${err}")
  endif()
endforeach()
