# What the Debian package (built from debian/ by dpkg-buildpackage) takes from the build: its
# summary and description, made from the games list and each game's line, and its home page,
# written as substitution variables into varn-games.substvars in the build folder, which
# debian/rules hands to dpkg-gencontrol (each optional, "?=", since the -dbgsym package uses
# none); and the licence's text for every other installation.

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
set(VARN_PACKAGE_SUMMARY "${count_word} small desktop mini-games: ${title_list}")
# The extended description under the summary; dpkg leads every line with the blank a control
# field wants, so the list's lines, led by one more, are shown as they stand.
set(VARN_PACKAGE_DESCRIPTION "${count_title} single-player games for the desktop, with Japanese captions and a
top-three table with the players' names for each:${lines}
Each is a program of its own, with a launcher in the desktop's games menu.")
string(REPLACE "\n" "\${Newline}" description "${VARN_PACKAGE_DESCRIPTION}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/varn-games.substvars CONTENT "varn:Summary?=${VARN_PACKAGE_SUMMARY}
varn:Description?=${description}
varn:Homepage?=${VARN_PROJECT_URL}
" @ONLY)

# debian/rules names the version of debian/changelog's newest entry, which must be this one.
if(VARN_DEBIAN_VERSION AND NOT VARN_DEBIAN_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${VARN_DEBIAN_VERSION}, the project "
    "is ${PROJECT_VERSION}: give the version its entry")
endif()

# The licence's text goes with every copy of the programs; the Debian package states it in its
# copyright file instead.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/varn-games)
