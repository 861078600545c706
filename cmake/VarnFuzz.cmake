# The libFuzzer targets: each is declared beside its code with the folder of its seed inputs,
# and scripts/fuzz.sh runs every one of them from the list written to fuzz-targets.txt.

# varn_fuzz_target(<name> SOURCES <sources> LIBRARIES <targets> CORPUS <seed folder>
#                  [OPTIONS <libFuzzer options the target always runs with, e.g. -max_len=512>])
function(varn_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CORPUS" "SOURCES;LIBRARIES;OPTIONS")
  if(NOT arg_CORPUS)
    message(FATAL_ERROR "varn_fuzz_target(${name}): every target starts from a CORPUS")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=all)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  set_property(GLOBAL APPEND PROPERTY VARN_FUZZ_TARGETS
    "${name}\t$<TARGET_FILE:${name}>\t${CMAKE_CURRENT_SOURCE_DIR}/${arg_CORPUS}\t${arg_OPTIONS}")
endfunction()
