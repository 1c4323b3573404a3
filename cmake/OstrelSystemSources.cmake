# ostrel_system_sources(target files...)
# Adds files that include the system's own headers (the Windows SDK) to a target. Each is compiled
# on its own, never in a unity batch: our headers declare the same Windows names, and the two must
# never meet in one translation unit.
function(ostrel_system_sources target)
  target_sources(${target} PRIVATE ${ARGN})
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
