# Run by `cmake --install`, at its first step (VARN_RECORD_STEP begin) and at its last (end):
# installs uninstall.cmake into <prefix>/<VARN_RECORD_DIR> and writes installed.txt beside it,
# the files the install put under the prefix and the folders it made there, relative to the
# prefix. A
# record already there from an earlier install into the same prefix is kept and added to, so
# that the folders the first install made are still taken away.
cmake_policy(VERSION 3.25)
if(VARN_RECORD_STEP STREQUAL "end")
  # cmake writes install_manifest.txt into the build folder right after this step. One left by
  # an install through sudo belongs to root and would fail the player's own install after it;
  # the player may remove it from the build folder, though not write it.
  file(REMOVE "${VARN_RECORD_BUILD_DIR}/install_manifest.txt")
endif()
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(record "${CMAKE_INSTALL_PREFIX}/${VARN_RECORD_DIR}/installed.txt")

if(VARN_RECORD_STEP STREQUAL "begin")
  # The folders the install rules write into, as cmake wrote them into the build's install
  # scripts; each of them, and each folder above it up to the prefix, that is missing now is
  # made by this install.
  file(GLOB_RECURSE scripts "${VARN_RECORD_BUILD_DIR}/cmake_install.cmake")
  set(folders "${CMAKE_INSTALL_PREFIX}/${VARN_RECORD_DIR}")
  foreach(script ${scripts})
    file(STRINGS "${script}" rules REGEX "file\\(INSTALL DESTINATION \"")
    foreach(rule ${rules})
      string(REGEX REPLACE ".*DESTINATION \"([^\"]*)\".*" "\\1" folder "${rule}")
      string(REPLACE "\${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_PREFIX}" folder "${folder}")
      list(APPEND folders "${folder}")
    endforeach()
  endforeach()
  set(VARN_RECORD_MADE)
  foreach(folder ${folders})
    cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${folder}" NORMALIZE inside)
    while(inside AND NOT EXISTS "${folder}" AND NOT folder IN_LIST VARN_RECORD_MADE)
      list(APPEND VARN_RECORD_MADE "${folder}")
      if(folder STREQUAL CMAKE_INSTALL_PREFIX)
        break()
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  return()
endif()

file(INSTALL "${VARN_RECORD_SOURCE_DIR}/uninstall.cmake"
  DESTINATION "${CMAKE_INSTALL_PREFIX}/${VARN_RECORD_DIR}")
set(files "${VARN_RECORD_DIR}/installed.txt")
set(folders)
foreach(file ${CMAKE_INSTALL_MANIFEST_FILES})
  file(RELATIVE_PATH file "${CMAKE_INSTALL_PREFIX}" "${file}")
  list(APPEND files "${file}")
endforeach()
foreach(folder ${VARN_RECORD_MADE})
  if(IS_DIRECTORY "${folder}")
    file(RELATIVE_PATH folder "${CMAKE_INSTALL_PREFIX}" "${folder}")
    # The prefix itself, when the install made it, is "".
    if(folder STREQUAL "")
      set(folder ".")
    endif()
    list(APPEND folders "${folder}")
  endif()
endforeach()
if(EXISTS "${record}")
  file(STRINGS "${record}" earlier REGEX "^(file|folder) ")
  foreach(line ${earlier})
    string(REGEX REPLACE "^([a-z]+) (.*)" "\\1s" kind "${line}")
    string(REGEX REPLACE "^([a-z]+) (.*)" "\\2" path "${line}")
    list(APPEND ${kind} "${path}")
  endforeach()
endif()
list(REMOVE_DUPLICATES files)
list(REMOVE_DUPLICATES folders)
list(SORT files)
list(SORT folders)

file(RELATIVE_PATH up "${CMAKE_INSTALL_PREFIX}/${VARN_RECORD_DIR}" "${CMAKE_INSTALL_PREFIX}")
set(text "# What cmake --install put here, for uninstall.cmake beside this file.\nprefix ${up}\n")
foreach(file ${files})
  string(APPEND text "file ${file}\n")
endforeach()
foreach(folder ${folders})
  string(APPEND text "folder ${folder}\n")
endforeach()
message(STATUS "Installing: ${record}")
file(WRITE "${record}" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${record}")
