# Installs a build into a fresh prefix and checks what a desktop sees there: every game's program
# and the music module, the games' data in share/varn/<game> and nothing of it beside the
# programs, a launcher naming its program by its installed path, metadata, a manual page and
# every icon size per game, the launchers and metadata valid (when the validators are installed);
# then that the installation's uninstall script takes away what the install made and nothing
# else.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder to install into> -DID_PREFIX=<prefix>
#   -DGAMES=<games> -DDATA_FILES=<game/file ...> -DBINDIR=<programs' folder in the prefix>
#   -DICON_SIZES=<sizes> [-DDESKTOP_FILE_VALIDATE=<tool>] [-DAPPSTREAMCLI=<tool>]
#   -P scripts/check_install.cmake
cmake_minimum_required(VERSION 3.25)
foreach(required BUILD_DIR PREFIX ID_PREFIX GAMES DATA_FILES BINDIR ICON_SIZES)
  if(NOT ${required})
    message(FATAL_ERROR "check_install: ${required} is not set")
  endif()
endforeach()

function(install_build)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix "${PREFIX}"
    RESULT_VARIABLE installed OUTPUT_QUIET)
  if(NOT installed EQUAL 0)
    message(FATAL_ERROR "check_install: cmake --install failed (${installed})")
  endif()
endfunction()

# A folder the prefix had before, as most have share/man.
file(REMOVE_RECURSE "${PREFIX}")
file(MAKE_DIRECTORY "${PREFIX}/share/man")
install_build()

set(games ${GAMES})
set(expected)
foreach(game ${games})
  set(id ${ID_PREFIX}.${game})
  list(APPEND expected ${BINDIR}/${game} share/applications/${id}.desktop
    share/metainfo/${id}.metainfo.xml)
  foreach(size ${ICON_SIZES})
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
  endforeach()
endforeach()
foreach(file ${DATA_FILES})
  list(APPEND expected share/varn/${file})
endforeach()
list(APPEND expected share/doc/varn-games/LICENSE)

set(problems)
foreach(file ${expected})
  if(NOT EXISTS "${PREFIX}/${file}")
    list(APPEND problems "missing: ${file}")
  endif()
endforeach()
file(GLOB_RECURSE modules RELATIVE "${PREFIX}" "${PREFIX}/lib*/varn/libvarn_mci_fluidsynth.*"
  "${PREFIX}/lib*/*/varn/libvarn_mci_fluidsynth.*")
if(NOT modules)
  list(APPEND problems "missing: the music module under lib/varn")
endif()
file(GLOB_RECURSE manuals RELATIVE "${PREFIX}" "${PREFIX}/share/man/man6/*")
foreach(game ${games})
  if(NOT "${manuals}" MATCHES "man6/${game}\\.6")
    list(APPEND problems "missing: the manual page ${game}(6)")
  endif()
endforeach()
# The installed programs read their data from share/varn/<game>; beside them lie only programs.
file(GLOB beside RELATIVE "${PREFIX}/${BINDIR}" "${PREFIX}/${BINDIR}/*")
list(REMOVE_ITEM beside ${games})
if(beside)
  list(APPEND problems "beside the programs in ${BINDIR}/: ${beside}")
endif()

# Each launcher names its program where it was installed, quoted where the path has a space.
foreach(game ${games})
  set(program "${PREFIX}/${BINDIR}/${game}")
  if(program MATCHES " ")
    set(program "\"${program}\"")
  endif()
  file(STRINGS "${PREFIX}/share/applications/${ID_PREFIX}.${game}.desktop" exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=${program}")
    list(APPEND problems "${game}'s launcher: ${exec}, not Exec=${program}")
  endif()
endforeach()

foreach(game ${games})
  set(id ${ID_PREFIX}.${game})
  if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${PREFIX}/share/applications/${id}.desktop"
      RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT status EQUAL 0 OR said)
      list(APPEND problems "desktop-file-validate ${id}.desktop: ${said}")
    endif()
  endif()
endforeach()
if(APPSTREAMCLI)
  # The whole tree: each metadata file with its launcher and icons.
  execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --strict --pedantic "${PREFIX}"
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT status EQUAL 0 OR said MATCHES "(^|\n)[EWIP]: ")
    list(APPEND problems "appstreamcli validate-tree: ${said}")
  endif()
endif()

# The uninstall after a second install over the first, with another program's file in a folder
# the install made: it stays with the folders above it, and so does the folder there before.
install_build()
file(TOUCH "${PREFIX}/share/icons/hicolor/index.theme")
execute_process(COMMAND ${CMAKE_COMMAND} -P "${PREFIX}/share/varn/uninstall.cmake"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR said)
  list(APPEND problems "uninstall.cmake: ${status} ${said}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT left)
set(kept share share/icons share/icons/hicolor share/icons/hicolor/index.theme share/man)
if(NOT left STREQUAL kept)
  list(APPEND problems "after the uninstall the prefix holds ${left}, not only ${kept}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "check_install:\n  ${text}")
endif()
