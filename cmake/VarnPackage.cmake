# The Debian package of the four games, made by `cpack -G DEB` in a build folder (the preset
# "deb" configures one the Debian way: the programs in /usr/games, the music module in the
# multiarch library folder): what `cmake --install` puts under a prefix, under /usr, with the
# libraries the programs link found by dpkg-shlibdeps and what they open at run time named here.
set(CPACK_PACKAGE_NAME varn-games)
set(CPACK_PACKAGE_VENDOR VARN)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VARN_PACKAGE_MAINTAINER})
# A word with its first letter capital: a game as players see its name ("Kelvo").
function(varn_capitalised out word)
  string(SUBSTRING ${word} 0 1 first)
  string(SUBSTRING ${word} 1 -1 rest)
  string(TOUPPER ${first} first)
  set(${out} ${first}${rest} PARENT_SCOPE)
endfunction()

# The games by name, and the line each gives for the description.
set(titles)
set(lines)
foreach(game ${VARN_GAMES})
  varn_capitalised(title ${game})
  get_property(line GLOBAL PROPERTY VARN_DESCRIPTION_${game})
  list(APPEND titles ${title})
  string(APPEND lines "\n - ${title}: ${line};")
endforeach()
string(REGEX REPLACE ";$" "." lines "${lines}")
list(JOIN titles ", " title_list)
list(LENGTH VARN_GAMES count)
math(EXPR index "${count} - 1")
set(number_words one two three four five six seven eight nine)
list(GET number_words ${index} count_word)
varn_capitalised(count_title ${count_word})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${count_word} small desktop mini-games: ${title_list}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VARN_PROJECT_URL})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VARN_PACKAGE_MAINTAINER})
# The extended description under the summary; CPack leads every line with the blank dpkg
# wants, so the list's lines, led by one more, are shown as they stand.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${count_title} single-player games for the desktop, with Japanese captions and a
top-three table with the players' names for each:${lines}
Each is a program of its own, with a launcher in the desktop's games menu.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, so no linker sees them: the General MIDI
# sound bank Kelvo's music plays through, and the Japanese fonts of every window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "timgm6mb-soundfont | sf2-soundfont-gm, fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A native package's history, where dpkg and the package tools look for it.
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
set(VARN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
if(VARN_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
    COMMAND ${VARN_GZIP} -9nkf ${CMAKE_BINARY_DIR}/doc/changelog
    DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(varn_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${VARN_DOC_DIR})
endif()
# The licence's text goes with every copy of the programs.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${VARN_DOC_DIR})

include(CPack)
