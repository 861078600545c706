# What a game brings to the desktop once installed: its launcher (naming the program by its
# installed path, see install_launcher.cmake), its icons at the theme's sizes
# (drawn at build time by the code that draws its window icon), its AppStream metadata and its
# manual page, with the validators run as tests where they are installed.
include(GNUInstallDirs)

set(VARN_ICON_SIZES 16 32 48 64 128 256)
find_program(VARN_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(VARN_APPSTREAMCLI appstreamcli)
find_program(VARN_GZIP gzip)

# varn_desktop(<name> ICON <header> <function> DESCRIPTION <line>)
#   <header>, <function>: where the game's icon is drawn, function(int size) giving the icon at
#   one size ("pellik/icon.h" pellik::PellikIconPixmap); the icon tool that draws it into the
#   icon theme's files is made from them. <line>: what the game is, in a few words for the
#   package's description ("guess which of three buttons hides the prize"). The game's folder holds desktop/<name>.desktop.in,
#   desktop/<name>.metainfo.xml.in and desktop/<name>.6.in, with @VARN_DESKTOP_ID@,
#   @VARN_PROJECT_URL@, @VARN_SCREENSHOT_URL@, @PROJECT_VERSION@ and @VARN_RELEASE_DATE@ filled in.
function(varn_desktop name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "ICON")
  list(LENGTH arg_ICON icon_words)
  if(arg_UNPARSED_ARGUMENTS OR NOT icon_words EQUAL 2 OR NOT arg_DESCRIPTION)
    message(FATAL_ERROR "varn_desktop(${name} ICON <header> <function> DESCRIPTION <line>)")
  endif()
  list(GET arg_ICON 0 icon_header)
  list(GET arg_ICON 1 icon_function)
  set_property(GLOBAL PROPERTY VARN_DESCRIPTION_${name} "${arg_DESCRIPTION}")
  set(VARN_DESKTOP_ID ${VARN_APP_ID_PREFIX}.${name})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/desktop)
  # The program names itself to the desktop by its launcher, so its windows take the launcher's
  # icon and name on every desktop.
  target_compile_definitions(${name} PRIVATE VARN_DESKTOP_ID="${VARN_DESKTOP_ID}")
  # Windows has no launchers, icon themes or manual pages of this kind: its programs show the
  # icons their windows draw.
  if(WIN32)
    return()
  endif()

  set(icon_tool ${out}/${name}_icons.cpp)
  file(CONFIGURE OUTPUT ${icon_tool} CONTENT [[
// Draws @name@'s window icon into the desktop's icon files at build time (made by varn_desktop).
#include "@icon_header@"
#include "platform/forms/icon_export.h"

int main(int argc, char** argv) {
    return platform::forms::ExportIcons(argc, argv, [](int size) { return @icon_function@(size); });
}
]] @ONLY)
  add_executable(${name}_icons ${icon_tool})
  target_link_libraries(${name}_icons PRIVATE ${name}_window platform_icon_export)
  set(icons)
  foreach(size ${VARN_ICON_SIZES})
    set(icon ${out}/icons/${size}x${size}/apps/${VARN_DESKTOP_ID}.png)
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  # A sanitizer build runs the tool too; what Qt keeps until exit is no leak of ours.
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      $<TARGET_FILE:${name}_icons> ${out}/icons ${VARN_DESKTOP_ID} ${VARN_ICON_SIZES}
    DEPENDS ${name}_icons
    COMMENT "Drawing ${name}'s icons")

  set(source ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${name})
  set(desktop ${out}/${VARN_DESKTOP_ID}.desktop)
  set(metainfo ${out}/${VARN_DESKTOP_ID}.metainfo.xml)
  configure_file(${source}.desktop.in ${desktop} @ONLY)
  configure_file(${source}.metainfo.xml.in ${metainfo} @ONLY)
  configure_file(${source}.6.in ${out}/${name}.6 @ONLY)
  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  get_filename_component(launcher ${desktop} NAME)
  install(CODE "set(launcher \"${CMAKE_INSTALL_DATADIR}/applications/${launcher}\")
    set(program \"${CMAKE_INSTALL_BINDIR}/${name}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/install_launcher.cmake\")")
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  set(man ${out}/${name}.6)
  if(VARN_GZIP)
    # Debian keeps its manual pages compressed; -n leaves the time out, so builds compare equal.
    set(man ${out}/man/${name}.6.gz)
    add_custom_command(OUTPUT ${man}
      COMMAND ${CMAKE_COMMAND} -E copy ${out}/${name}.6 ${out}/man/${name}.6
      COMMAND ${VARN_GZIP} -9nf ${out}/man/${name}.6
      DEPENDS ${out}/${name}.6
      COMMENT "Compressing ${name}'s manual page")
  endif()
  install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  add_custom_target(${name}_desktop ALL DEPENDS ${icons} ${man})

  if(VARN_BUILD_TESTS)
    if(VARN_DESKTOP_FILE_VALIDATE)
      add_test(NAME ${name}_desktop_entry COMMAND ${VARN_DESKTOP_FILE_VALIDATE} ${desktop})
      # The validator's complaints go to its output alone; any line of them is a failure.
      set_tests_properties(${name}_desktop_entry PROPERTIES FAIL_REGULAR_EXPRESSION ".")
    endif()
    if(VARN_APPSTREAMCLI)
      add_test(NAME ${name}_metainfo
        COMMAND ${VARN_APPSTREAMCLI} validate --no-net --strict --pedantic ${metainfo})
      # Clean means no remark at all, pedantic ones included.
      set_tests_properties(${name}_metainfo PROPERTIES
        PASS_REGULAR_EXPRESSION "Validation was successful\\.[\r\n]")
    endif()
  endif()
endfunction()
