# Run by `cmake --install` for each game's launcher: installs the launcher built in the build
# tree with its Exec line naming the program by the full path it is installed to, so that the
# launcher starts it even while the prefix's bin folder is not on PATH (~/.local/bin until the
# player logs in again). Expects launcher (the built .desktop file), and program and folder (the
# program and the launchers' folder, each relative to the prefix or absolute).
cmake_policy(VERSION 3.25)
foreach(path program folder)
  if(NOT IS_ABSOLUTE "${${path}}")
    set(${path} "${CMAKE_INSTALL_PREFIX}/${${path}}")
  endif()
endforeach()

# A path with a character the desktop entry's command line reserves is quoted, with the
# characters quoting reserves escaped; the entry's own escapes then double every backslash.
set(command "${program}")
if(command MATCHES "[] \t\n\"'\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" command "${command}")
  set(command "\"${command}\"")
endif()
string(REPLACE "\\" "\\\\" command "${command}")
string(REPLACE "%" "%%" command "${command}")

file(READ "${launcher}" text)
string(REGEX MATCH "\nExec=[^\n]*" exec "${text}")
string(REPLACE "${exec}" "\nExec=${command}" text "${text}")
get_filename_component(name "${launcher}" NAME)
set(installed "$ENV{DESTDIR}${folder}/${name}")
message(STATUS "Installing: ${installed}")
file(WRITE "${installed}" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
