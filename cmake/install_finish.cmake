# The last step of an install (included by cmake_install.cmake): what depends
# on the prefix the install goes to, which `cmake --install --prefix` may set
# apart from the configured one. Given by the install code: HOPLAR_SOURCE_DIR,
# HOPLAR_BINARY_DIR, HOPLAR_VERSION, HOPLAR_ID, HOPLAR_BINDIR, HOPLAR_DATADIR,
# HOPLAR_SHAREDIR, HOPLAR_MANDIR (each relative to the prefix or absolute) and
# HOPLAR_FONT_LINKS ("game file=system font|...").

# The full path of a folder given relative to the prefix or absolute, without
# and with DESTDIR.
function(hoplar_full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(full "${dir}")
  else()
    set(full "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  set(${out} "${full}" PARENT_SCOPE)
  set(${out}_STAGED "$ENV{DESTDIR}${full}" PARENT_SCOPE)
endfunction()

hoplar_full_path(data "${HOPLAR_DATADIR}")
hoplar_full_path(bin "${HOPLAR_BINDIR}")
hoplar_full_path(share "${HOPLAR_SHAREDIR}")
hoplar_full_path(man "${HOPLAR_MANDIR}")

# The fonts: the game's font files are links to the system's fonts. A missing
# font is told here; the game names the file it cannot load when it starts.
string(REPLACE "|" ";" links "${HOPLAR_FONT_LINKS}")
foreach(link ${links})
  string(REGEX REPLACE "=.*" "" game_file "${link}")
  string(REGEX REPLACE "^[^=]*=" "" system_font "${link}")
  set(path "${data_STAGED}/${game_file}")
  if(NOT EXISTS "${system_font}")
    message(WARNING "The font ${system_font} is not installed; the game will not start without it "
                    "(on Debian: apt-get install fonts-lato fonts-dancingscript).")
  endif()
  message(STATUS "Installing: ${path} -> ${system_font}")
  get_filename_component(folder "${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(REMOVE "${path}")
  file(CREATE_LINK "${system_font}" "${path}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${path}")
endforeach()

# install_text(TEMPLATE PATH): writes the template with its @VARIABLES@ filled.
function(install_text template path)
  file(READ "${template}" text)
  string(CONFIGURE "${text}" text @ONLY)
  message(STATUS "Installing: ${path}")
  get_filename_component(folder "${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(WRITE "${path}" "${text}")
  file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${path}" PARENT_SCOPE)
endfunction()

# The menu entry, named after the AppStream id, runs the installed binary.
set(HOPLAR_BINARY "${bin}/hoplar")
install_text("${HOPLAR_SOURCE_DIR}/data/hoplar.desktop.in" "${share_STAGED}/applications/${HOPLAR_ID}.desktop")
# The manual page names the data folder this install put the files in.
set(PROJECT_VERSION "${HOPLAR_VERSION}")
set(HOPLAR_MAN_DATADIR "${data}")
install_text("${HOPLAR_SOURCE_DIR}/data/hoplar.6.in" "${man_STAGED}/man6/hoplar.6")

# What this install put under its prefix, for `uninstall`: one list per
# prefix, in its data folder, so installs to two prefixes (the system's and a
# player's own) keep their own. A staged install (DESTDIR, for a package)
# keeps none: the package manager removes the package's files.
if("$ENV{DESTDIR}" STREQUAL "")
  set(own_manifest "${data}/install_manifest.txt")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${own_manifest}")
  list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
  string(REPLACE ";" "\n" listed "${CMAKE_INSTALL_MANIFEST_FILES}")
  file(WRITE "${own_manifest}" "${listed}\n")
  file(CHMOD "${own_manifest}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

# CMake writes the build folder's install_manifest.txt (the latest install)
# right after this. An earlier install made as another user (sudo) may have
# left one this user cannot write, in their own build folder: it is replaced
# rather than failing an install that has succeeded.
set(build_manifest "${HOPLAR_BINARY_DIR}/install_manifest.txt")
if(EXISTS "${build_manifest}")
  execute_process(COMMAND test -w "${build_manifest}" RESULT_VARIABLE not_writable)
  if(not_writable)
    file(REMOVE "${build_manifest}")
  endif()
endif()
