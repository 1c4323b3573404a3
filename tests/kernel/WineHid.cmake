# The Windows programs on the guest's real kernel, through Wine's own HID stack: winebus presents
# the uhid Pelmark as a HID device, and the programs meet it through SetupAPI and the HID library
# down to the kernel's hidraw driver. The device program comes from the Linux build (the default
# preset's static guest copy), whose kernel package the boot shares; the .exe files from this one.
set(OSTREL_GUEST_BUILD ${CMAKE_SOURCE_DIR}/build/default CACHE PATH
  "The Linux build whose static pelmark-sim the Wine mode of the kernel test boots with")

# The window's steps: a whole upload and, in a build that carries the test image, its refusal
# first.
set(window_steps steps-wine-window)
if(PELMARK_FIRMWARE_IS_TEST_IMAGE)
  list(PREPEND window_steps steps-wine-test-image)
endif()
file(READ steps-wine steps_text)
foreach(file IN LISTS window_steps)
  file(READ ${file} window_steps_text)
  string(APPEND steps_text "${window_steps_text}")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/steps-wine "${steps_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS steps-wine ${window_steps})

add_test(NAME wine-hid
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-kernel-test
    --work ${CMAKE_CURRENT_BINARY_DIR}
    --cache ${OSTREL_GUEST_BUILD}/tests/kernel/cache
    --init ${CMAKE_CURRENT_SOURCE_DIR}/init
    --setup ${CMAKE_CURRENT_SOURCE_DIR}/setup-wine
    --steps ${CMAKE_CURRENT_BINARY_DIR}/steps-wine
    --wine ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix
    --artifacts ${CMAKE_CURRENT_BINARY_DIR}/wine-hid-artifacts
    ${OSTREL_GUEST_BUILD}/programs/pelmark-sim/guest/pelmark-sim
    ${CMAKE_CURRENT_SOURCE_DIR}/in-wine
    ${CMAKE_SOURCE_DIR}/cmake/windows/run-wine
    ${CMAKE_SOURCE_DIR}/tests/ui/DemoInWine.sh
    ${CMAKE_SOURCE_DIR}/tests/ui/StartXvfb.sh
    $<TARGET_FILE:pelmark-flash>
    $<TARGET_FILE:OstrelUploadUtil>
    $<TARGET_FILE:WineWindowProbe>
)
# 77: QEMU cannot run here at all. The first run also fetches and unpacks the kernel package.
set_tests_properties(wine-hid PROPERTIES LABELS wine-hid SKIP_RETURN_CODE 77 TIMEOUT 600)
