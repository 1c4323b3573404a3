# Read by cpack for each package it makes: the .deb adds the `debian` component (the changelog and
# lintian's override) to what a plain install puts in.
if(CPACK_GENERATOR STREQUAL "DEB")
  list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_dir)
  list(GET CPACK_INSTALL_CMAKE_PROJECTS 1 project_name)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${build_dir} ${project_name} debian /)
endif()
