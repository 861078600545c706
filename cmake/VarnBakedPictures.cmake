# Pictures a program shows from its start, drawn while it is built instead of at every start.
#
# varn_baked_pictures(<target> <name>
#   BAKER <source>             the tool's main, which calls platform::forms::BakePicturesMain,
#   | ICON <header> <function> or, for an icon alone, where it is drawn: <function>(int size) in
#                              <header>, beside the sizes kIconSizes of its namespace; the icon
#                              comes out as kIconPictures there
#   LIBRARIES <targets>)       the drawing code it calls
# builds the tool <name>_bake, runs it whenever it changes, and compiles the source it writes
# into <target>.
function(varn_baked_pictures target name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "BAKER" "ICON;LIBRARIES")
  list(LENGTH arg_ICON icon_words)
  if(arg_UNPARSED_ARGUMENTS OR (NOT arg_BAKER AND NOT icon_words EQUAL 2)
     OR (arg_BAKER AND arg_ICON))
    message(FATAL_ERROR
      "varn_baked_pictures(${target} ${name}): BAKER <source> | ICON <header> <function>, LIBRARIES ...")
  endif()
  set(baker ${arg_BAKER})
  if(arg_ICON)
    list(GET arg_ICON 0 icon_header)
    list(GET arg_ICON 1 icon_function)
    string(REGEX REPLACE "::[^:]*$" "" icon_namespace ${icon_function})
    set(baker ${CMAKE_CURRENT_BINARY_DIR}/${name}_bake.cpp)
    file(CONFIGURE OUTPUT ${baker} CONTENT [[
// Draws the icon of @icon_header@ at its sizes while the program is built (made by
// varn_baked_pictures), for the program to show as it was drawn.
#include "@icon_header@"
#include "platform/forms/bake/picture_baker.h"

int main(int argc, char** argv) {
    return platform::forms::BakePicturesMain(
        argc, argv, {"@icon_header@", "@icon_namespace@"},
        {{"kIconPictures", @icon_namespace@::kIconSizes, &@icon_function@}});
}
]] @ONLY)
  endif()
  add_executable(${name}_bake ${baker})
  target_link_libraries(${name}_bake PRIVATE ${arg_LIBRARIES} platform_picture_baker)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_baked.cpp)
  # A sanitizer build runs the tool too; what Qt keeps until exit is no leak of ours. A build for
  # another system runs it through that system's emulator.
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${CMAKE_CROSSCOMPILING_EMULATOR}
      $<TARGET_FILE:${name}_bake> ${source}
    DEPENDS ${name}_bake
    COMMENT "Drawing ${name} for ${target}")
  target_sources(${target} PRIVATE ${source})
endfunction()

# varn_baked_icon(<game> SOURCE <source> FUNCTION <function>)
# A game's icon drawn in code by <function>(int size) in <source>, declared in <game>/icon.h beside
# its sizes kIconSizes: the library <game>_icon, linked into the game's window, with every size
# of the icon baked into the window as kIconPictures while the program is built.
function(varn_baked_icon game)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;FUNCTION" "")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCE OR NOT arg_FUNCTION)
    message(FATAL_ERROR "varn_baked_icon(${game} SOURCE <source> FUNCTION <function>)")
  endif()
  add_library(${game}_icon STATIC ${arg_SOURCE})
  target_link_libraries(${game}_icon PUBLIC platform_forms)
  target_link_libraries(${game}_window PUBLIC ${game}_icon)
  varn_baked_pictures(${game}_window ${game}_icon ICON ${game}/icon.h ${arg_FUNCTION}
    LIBRARIES ${game}_icon)
endfunction()
