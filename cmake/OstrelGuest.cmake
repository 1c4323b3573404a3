# ostrel_guest_program(target)
# The program also runs inside the kernel test's virtual machine, whose initramfs has no shared
# libraries: it links statically and is packed into the guest's /bin under its own name. Does
# nothing when the kernel test is off. Call it before tests/ is added, which collects the list.
function(ostrel_guest_program target)
  if(OSTREL_KERNEL_TEST)
    target_link_options(${target} PRIVATE -static)
    set_property(GLOBAL APPEND PROPERTY OSTREL_GUEST_PROGRAMS ${target})
  endif()
endfunction()
