# ostrel_guest_program(program objects)
# `program` also runs inside the kernel test's virtual machine, whose initramfs has no shared
# libraries. The shipped program links dynamically; the guest gets a copy of its own,
# `<program>-guest`, from the same OBJECT library `objects`, linked statically and written as
# guest/<program>, so it is packed into the guest's /bin under the program's name. Does nothing
# when the kernel test is off. Call it before tests/ is added, which collects the list.
function(ostrel_guest_program program objects)
  if(OSTREL_KERNEL_TEST)
    add_executable(${program}-guest)
    target_link_libraries(${program}-guest PRIVATE ${objects})
    target_link_options(${program}-guest PRIVATE -static)
    set_target_properties(${program}-guest PROPERTIES
      OUTPUT_NAME ${program}
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/guest)
    set_property(GLOBAL APPEND PROPERTY OSTREL_GUEST_PROGRAMS ${program}-guest)
  endif()
endfunction()
