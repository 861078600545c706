# The Debian package of the four games, made by `cpack -G DEB` in a build folder (the preset
# "deb" configures one the Debian way: the programs in /usr/games, the music module in the
# multiarch library folder): what `cmake --install` puts under a prefix, under /usr, with the
# libraries the programs link found by dpkg-shlibdeps and what they open at run time named here.
set(CPACK_PACKAGE_NAME varn-games)
set(CPACK_PACKAGE_VENDOR VARN)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VARN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four small desktop mini-games: Kelvo, Zindo, Morvel, Pellik")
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
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Four single-player games for the desktop, with Japanese captions and a
top-three table with the players' names for each:
 - Kelvo: press the digits of a keypad grid until its lines add up to nine;
 - Zindo: shoot falling targets back up before one passes the line;
 - Morvel: turn the rows and columns of a 5x5 board back into order;
 - Pellik: guess which of three buttons hides the prize.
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

include(CPack)
