# Run by `cmake --install` after each game's launcher is installed: rewrites the launcher's Exec
# line to name the program by the full path it is installed to, so that the launcher starts it
# even while the prefix's bin folder is not on PATH (~/.local/bin until the player logs in
# again). Expects launcher (the installed .desktop file) and program, each relative to the
# prefix or absolute.
cmake_policy(VERSION 3.25)
foreach(path launcher program)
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

set(installed "$ENV{DESTDIR}${launcher}")
file(READ "${installed}" text)
string(REGEX MATCH "\nExec=[^\n]*" exec "${text}")
string(REPLACE "${exec}" "\nExec=${command}" text "${text}")
file(WRITE "${installed}" "${text}")
