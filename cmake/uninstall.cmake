# Removes the files listed in install_manifest.txt. The players' game folders
# (their scores) are not installed files, so they stay.
set(manifest "${CMAKE_BINARY_DIR}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Nothing to uninstall: ${manifest} not found (run the install first)")
endif()
file(STRINGS "${manifest}" files)
foreach(f ${files})
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  endif()
endforeach()
