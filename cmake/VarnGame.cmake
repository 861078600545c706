# The build of one game, declared in one call, and the Qt Test helper every window test goes
# through.
include(GNUInstallDirs)

# Every game's program folder: the executable and the files it reads beside it.
set(VARN_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)
# Once installed, the files a game only reads lie in a folder of its own under this one.
set(VARN_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/varn)
set(VARN_DATA_INSTALL_FULL_DIR ${CMAKE_INSTALL_FULL_DATADIR}/varn)

# Installs files a game only reads into its data folder, <datadir>/varn/<game>, and notes them
# for the install check (VARN_DATA_FILES: <game>/<file name>).
function(varn_install_data game)
  install(FILES ${ARGN} DESTINATION ${VARN_DATA_INSTALL_DIR}/${game})
  foreach(file ${ARGN})
    get_filename_component(file_name ${file} NAME)
    set_property(GLOBAL APPEND PROPERTY VARN_DATA_FILES ${game}/${file_name})
  endforeach()
endfunction()

# varn_not_on_windows(<test>...): tests that ctest leaves out where the build is for Windows,
# called beside the tests with the reason they cannot hold there.
function(varn_not_on_windows)
  if(WIN32)
    set_property(GLOBAL APPEND PROPERTY VARN_NOT_ON_WINDOWS ${ARGN})
  endif()
endfunction()

# A Qt Test program registered with ctest, run on the offscreen platform, linked with the shared
# test support (scripted random source, recording MCI, file bytes, window fixture).
function(varn_qt_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} testsupport_qtest Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# varn_game(<name>
#   MODEL <sources>             the rules: plain C++ over platform_core, no Qt     -> <name>_model
#   MODEL_TESTS <sources>       GoogleTest, one program                             -> <name>_model_tests
#   WINDOW <sources>            the windows, over the model, scorekeep and the forms -> <name>_window
#   WINDOW_LIBRARIES <targets>  what else the windows link (music, ...)
#   PROGRAM <sources>           the program, built into the program folder          -> <name>
#   RANKING_PAGE                the hi-score dialog has a ranking-page button: its address is
#                               the build setting <NAME>_RANKING_URL, VARN_RANKING_URL in the code
#   FILES <files>               files the program reads: copied beside it in the build tree and
#                               installed into its data folder, <datadir>/varn/<name>
#   WINDOW_TEST_SUPPORT <srcs>  the game's own window fixture, linked into every window test
#   WINDOW_TESTS <sources>      one Qt Test program each, named <name>_<file name>, run with the
#                               files beside the program in place)
# A game may have only its model so far; the window parts come when they are written.
function(varn_game name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RANKING_PAGE" ""
    "MODEL;MODEL_TESTS;WINDOW;WINDOW_LIBRARIES;PROGRAM;FILES;WINDOW_TEST_SUPPORT;WINDOW_TESTS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "varn_game(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_MODEL)
    message(FATAL_ERROR "varn_game(${name}): every game has a MODEL")
  endif()
  if((arg_PROGRAM OR arg_WINDOW_LIBRARIES OR arg_WINDOW_TEST_SUPPORT OR arg_WINDOW_TESTS)
     AND NOT arg_WINDOW)
    message(FATAL_ERROR "varn_game(${name}): the program and the window tests need a WINDOW")
  endif()
  if(arg_FILES AND NOT arg_PROGRAM)
    message(FATAL_ERROR "varn_game(${name}): FILES lie beside a PROGRAM")
  endif()

  add_library(${name}_model STATIC ${arg_MODEL})
  target_link_libraries(${name}_model PUBLIC platform_core)
  set_target_properties(${name}_model PROPERTIES AUTOMOC OFF)
  if(VARN_BUILD_TESTS AND arg_MODEL_TESTS)
    add_executable(${name}_model_tests ${arg_MODEL_TESTS})
    target_link_libraries(${name}_model_tests PRIVATE ${name}_model testsupport_gtest
      GTest::gtest_main)
    set_target_properties(${name}_model_tests PROPERTIES AUTOMOC OFF)
    gtest_discover_tests(${name}_model_tests)
  endif()

  if(NOT arg_WINDOW)
    return()
  endif()
  add_library(${name}_window STATIC ${arg_WINDOW})
  target_link_libraries(${name}_window PUBLIC ${name}_model ${arg_WINDOW_LIBRARIES} scorekeep
    platform_forms platform_settings platform_help Qt6::Widgets)

  # The files beside the program, copied again whenever they change.
  set(beside)
  foreach(file ${arg_FILES})
    get_filename_component(file_name ${file} NAME)
    set(copy ${VARN_PROGRAM_DIR}/${file_name})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VARN_PROGRAM_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${copy}
      DEPENDS ${file}
      COMMENT "Copying ${file_name} beside ${name}")
    list(APPEND beside ${copy})
  endforeach()
  add_custom_target(${name}_files ALL DEPENDS ${beside})
  varn_install_data(${name} ${arg_FILES})

  if(arg_PROGRAM)
    add_executable(${name} ${arg_PROGRAM})
    target_link_libraries(${name} PRIVATE ${name}_window)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VARN_PROGRAM_DIR})
    add_dependencies(${name} ${name}_files)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(arg_RANKING_PAGE)
      string(TOUPPER ${name} upper)
      set(${upper}_RANKING_URL "" CACHE STRING
        "Ranking page opened from ${name}'s hi-score dialog (http or https; empty greys the button out)")
      target_compile_definitions(${name} PRIVATE VARN_RANKING_URL="${${upper}_RANKING_URL}")
    endif()
  endif()

  if(VARN_BUILD_TESTS)
    set(window_test_libraries ${name}_window)
    if(arg_WINDOW_TEST_SUPPORT)
      add_library(${name}_window_test_support STATIC ${arg_WINDOW_TEST_SUPPORT})
      target_link_libraries(${name}_window_test_support PUBLIC ${name}_window testsupport_qtest)
      set(window_test_libraries ${name}_window_test_support)
    endif()
    foreach(source ${arg_WINDOW_TESTS})
      get_filename_component(stem ${source} NAME_WE)
      varn_qt_test(${name}_${stem} SOURCES ${source} LIBRARIES ${window_test_libraries})
      target_compile_definitions(${name}_${stem} PRIVATE VARN_PROGRAM_DIR="${VARN_PROGRAM_DIR}")
      add_dependencies(${name}_${stem} ${name}_files)
    endforeach()
  endif()
endfunction()
