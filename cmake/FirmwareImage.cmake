# The firmware image the programs embed: a build input, checked before anything is built with it.
#
# Included by the project: PELMARK_FIRMWARE_IMAGE (a cache path) names the file, by default the
# committed test image. Configure refuses a file that cannot be the Pelmark's firmware, prints the
# file and its SHA-256, and knows by that digest whether it is the test image.
#
# Run as a script (cmake -DIMAGE=... -P FirmwareImage.cmake) it checks IMAGE the same way; with
# FACTS it writes the source that tells the program about the image; with GENERATOR and WORK it
# checks that the image maker still makes the committed test image byte for byte.

set(PELMARK_TEST_IMAGE_SHA256 4b78b2df885d7d2875f398d7e912ab86a8e65e0e684097d6ad5f4d1d41d0e935)
set(PELMARK_FIRMWARE_IMAGE_BYTES 493803)
set(PELMARK_FIRMWARE_FACTS_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/../engine/FirmwareImageFacts.cpp.in)

# Fails, with one line naming the file and its fault, unless `file` can be uploaded: exactly the
# image's size, and a first word whose boot section ends inside the image. Sets `sha256_var`.
function(pelmark_check_firmware_image file sha256_var)
  # A leading space keeps CMake from wrapping the line.
  if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
    message(FATAL_ERROR " firmware image ${file}: no such file")
  endif()
  file(SIZE "${file}" size)
  if(NOT size EQUAL PELMARK_FIRMWARE_IMAGE_BYTES)
    message(FATAL_ERROR " firmware image ${file}: ${size} bytes, not ${PELMARK_FIRMWARE_IMAGE_BYTES}")
  endif()
  file(READ "${file}" word LIMIT 3 HEX)
  math(EXPR boot_words "0x${word}")
  math(EXPR boot_bytes "(${boot_words} + 2) * 3")
  if(boot_bytes GREATER PELMARK_FIRMWARE_IMAGE_BYTES)
    message(FATAL_ERROR " firmware image ${file}: boot-length word ${boot_words} puts the boot section "
                        "(${boot_bytes} bytes) past the end of the image")
  endif()
  file(SHA256 "${file}" sha256)
  set(${sha256_var} ${sha256} PARENT_SCOPE)
endfunction()

# Checks `file` and writes `output`, its definitions of g_FirmwareIsTestImage and
# g_FirmwareImageSha256; sets `sha256_var`, and `is_test_var` to whether it is the test image.
function(pelmark_write_firmware_facts file output sha256_var is_test_var)
  pelmark_check_firmware_image("${file}" FIRMWARE_IMAGE_SHA256)
  if(FIRMWARE_IMAGE_SHA256 STREQUAL PELMARK_TEST_IMAGE_SHA256)
    set(FIRMWARE_IS_TEST_IMAGE true)
  else()
    set(FIRMWARE_IS_TEST_IMAGE false)
  endif()
  configure_file(${PELMARK_FIRMWARE_FACTS_TEMPLATE} ${output} @ONLY)
  set(${sha256_var} ${FIRMWARE_IMAGE_SHA256} PARENT_SCOPE)
  set(${is_test_var} ${FIRMWARE_IS_TEST_IMAGE} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(DEFINED IMAGE)
    if(DEFINED FACTS)
      pelmark_write_firmware_facts("${IMAGE}" "${FACTS}" sha256 is_test)
    else()
      pelmark_check_firmware_image("${IMAGE}" sha256)
      message(STATUS "Firmware image ${IMAGE}: SHA-256 ${sha256}")
    endif()
  endif()
  if(DEFINED GENERATOR)
    file(MAKE_DIRECTORY ${WORK})
    execute_process(COMMAND ${GENERATOR} ${WORK}/image.bin RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR " make_firmware failed: ${failed}")
    endif()
    file(SHA256 ${WORK}/image.bin regenerated)
    if(NOT regenerated STREQUAL PELMARK_TEST_IMAGE_SHA256)
      message(FATAL_ERROR " make_firmware no longer makes the test image (SHA-256 ${regenerated})")
    endif()
  endif()
  return()
endif()

set(PELMARK_FIRMWARE_IMAGE ${PROJECT_SOURCE_DIR}/engine/firmware/pelmark-test-image.bin CACHE FILEPATH
  "The firmware image the programs install (default: the test image, which goes only into simulated Pelmarks)")
get_filename_component(PELMARK_FIRMWARE_IMAGE "${PELMARK_FIRMWARE_IMAGE}" ABSOLUTE)
# A changed file is checked again and its facts made anew.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PELMARK_FIRMWARE_IMAGE})
set(PELMARK_FIRMWARE_FACTS ${PROJECT_BINARY_DIR}/engine/FirmwareImageFacts.cpp)
pelmark_write_firmware_facts(${PELMARK_FIRMWARE_IMAGE} ${PELMARK_FIRMWARE_FACTS}
  PELMARK_FIRMWARE_IMAGE_SHA256 PELMARK_FIRMWARE_IS_TEST_IMAGE)
if(PELMARK_FIRMWARE_IS_TEST_IMAGE)
  message(STATUS "Firmware image: ${PELMARK_FIRMWARE_IMAGE} (the test image: simulated Pelmarks only), "
                 "SHA-256 ${PELMARK_FIRMWARE_IMAGE_SHA256}")
else()
  message(STATUS "Firmware image: ${PELMARK_FIRMWARE_IMAGE}, SHA-256 ${PELMARK_FIRMWARE_IMAGE_SHA256}")
endif()

# The packages' version: a build that carries the test image can never pass for a release.
set(OSTREL_PACKAGE_VERSION ${PROJECT_VERSION})
if(PELMARK_FIRMWARE_IS_TEST_IMAGE)
  string(APPEND OSTREL_PACKAGE_VERSION "~testimage")
endif()

# Embeds `image` into `target`: the bytes as g_FirmwareImage, and `facts` (a source written by
# pelmark_write_firmware_facts) beside them.
function(pelmark_embed_firmware_image target image facts)
  set(FIRMWARE_IMAGE_FILE ${image})
  set(assembly ${CMAKE_CURRENT_BINARY_DIR}/${target}-FirmwareImage.S)
  configure_file(${PROJECT_SOURCE_DIR}/engine/FirmwareImage.S.in ${assembly} @ONLY)
  set_source_files_properties(${assembly} PROPERTIES OBJECT_DEPENDS ${image})
  # An object of their own, so that a program's own image objects can stand in for a library's.
  set_source_files_properties(${facts} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${assembly} ${facts})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/engine)
endfunction()
