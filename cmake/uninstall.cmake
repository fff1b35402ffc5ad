# Removes an install of the game: the files it listed, then the game's own
# folders (its data folder, its doc folder and the folders in them) once they
# are empty. The players' scores are not installed files, so they stay, and
# so does a folder that holds them.
#
# Which install: the one under $HOPLAR_PREFIX when that is set (each install
# keeps its list in its own data folder), otherwise the latest install from
# this build folder (install_manifest.txt). Fails, naming them, when files
# cannot be removed; their list is kept so the uninstall can be run again.
#
# Given: CMAKE_BINARY_DIR, HOPLAR_DATADIR and HOPLAR_DOCDIR (relative to the
# prefix, or absolute).

set(relative_manifest "${HOPLAR_DATADIR}/install_manifest.txt")
if(NOT "$ENV{HOPLAR_PREFIX}" STREQUAL "")
  set(prefix "$ENV{HOPLAR_PREFIX}")
  if(IS_ABSOLUTE "${HOPLAR_DATADIR}")
    set(manifest "${relative_manifest}")
  else()
    set(manifest "${prefix}/${relative_manifest}")
  endif()
  if(NOT EXISTS "${manifest}")
    message(FATAL_ERROR "Nothing to uninstall under ${prefix}: ${manifest} not found")
  endif()
else()
  set(manifest "${CMAKE_BINARY_DIR}/install_manifest.txt")
  if(NOT EXISTS "${manifest}")
    message(FATAL_ERROR "Nothing to uninstall: ${manifest} not found (run the install first)")
  endif()
endif()
file(STRINGS "${manifest}" files)

# The prefix of the listed install: its own list is one of its files.
set(own_manifest "")
foreach(f ${files})
  if(IS_ABSOLUTE "${HOPLAR_DATADIR}")
    if(f STREQUAL relative_manifest)
      set(own_manifest "${f}")
    endif()
  else()
    string(LENGTH "/${relative_manifest}" tail_length)
    string(LENGTH "${f}" length)
    if(length GREATER tail_length)
      math(EXPR head_length "${length} - ${tail_length}")
      string(SUBSTRING "${f}" ${head_length} -1 tail)
      if(tail STREQUAL "/${relative_manifest}")
        set(own_manifest "${f}")
        string(SUBSTRING "${f}" 0 ${head_length} prefix)
      endif()
    endif()
  endif()
endforeach()
set(own_roots "")
if(own_manifest)
  foreach(dir "${HOPLAR_DATADIR}" "${HOPLAR_DOCDIR}")
    if(NOT IS_ABSOLUTE "${dir}")
      set(dir "${prefix}/${dir}")
    endif()
    list(APPEND own_roots "${dir}")
  endforeach()
endif()

# The files, the list itself last.
list(REMOVE_ITEM files "${own_manifest}")
set(failed "")
set(folders "")
foreach(f ${files} ${own_manifest})
  if(f STREQUAL own_manifest AND failed)
    break()
  endif()
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
    if(EXISTS "${f}" OR IS_SYMLINK "${f}")
      list(APPEND failed "${f}")
    endif()
  endif()
  # Its folders up to the game's own folder it lies in.
  foreach(root ${own_roots})
    string(FIND "${f}" "${root}/" at)
    if(at EQUAL 0)
      get_filename_component(folder "${f}" DIRECTORY)
      while(NOT folder STREQUAL root)
        list(APPEND folders "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
      endwhile()
      list(APPEND folders "${root}")
    endif()
  endforeach()
endforeach()

# The game's own folders, deepest first, once empty.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(NOT left)
      message(STATUS "Removing ${folder}/")
      execute_process(COMMAND rmdir "${folder}" RESULT_VARIABLE not_removed ERROR_VARIABLE why)
      if(not_removed)
        list(APPEND failed "${folder}/")
      endif()
    endif()
  endif()
endforeach()

if(failed)
  set(named "")
  if(NOT "$ENV{HOPLAR_PREFIX}" STREQUAL "")
    set(named "HOPLAR_PREFIX=$ENV{HOPLAR_PREFIX} ")
  endif()
  list(LENGTH failed count)
  string(REPLACE ";" "\n  " listed "${failed}")
  message(FATAL_ERROR
    "The uninstall could not remove ${count} of the installed files and folders:\n  ${listed}\n"
    "They are still installed. Run the uninstall as the user who installed them "
    "(for a system-wide install: sudo ${named}cmake --build ${CMAKE_BINARY_DIR} --target uninstall).")
endif()
