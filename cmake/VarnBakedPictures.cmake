# Pictures a program shows from its start, drawn while it is built instead of at every start.
#
# varn_baked_pictures(<target> <name>
#   BAKER <source>        the tool's main, which calls platform::forms::BakePicturesMain
#   LIBRARIES <targets>)  the drawing code it calls
# builds the tool <name>_bake, runs it whenever it changes, and compiles the source it writes
# into <target>.
function(varn_baked_pictures target name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "BAKER" "LIBRARIES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_BAKER)
    message(FATAL_ERROR "varn_baked_pictures(${target} ${name}): BAKER <source> LIBRARIES ...")
  endif()
  add_executable(${name}_bake ${arg_BAKER})
  target_link_libraries(${name}_bake PRIVATE ${arg_LIBRARIES} platform_picture_baker)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_baked.cpp)
  # A sanitizer build runs the tool too; what Qt keeps until exit is no leak of ours.
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:${name}_bake>
      ${source}
    DEPENDS ${name}_bake
    COMMENT "Drawing ${name} for ${target}")
  target_sources(${target} PRIVATE ${source})
endfunction()
