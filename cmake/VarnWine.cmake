# The Windows build made on Debian runs what it built, its picture and tune tools as much as its
# tests, through wine, in a wine prefix of the build folder's own: the programs find the Qt and
# compiler DLLs on the prefix's PATH, draw on the offscreen platform, and read their fonts from
# the build folder (Qt's offscreen platform on Windows looks nowhere else). wine keeps QT_*
# variables of the calling shell from the programs, so these settings live in the prefix's own
# environment, where every program started in it finds them.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR))
  return()
endif()

set(VARN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(VARN_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)

# The fonts the windows and their tests ask for: the two Japanese faces and the one the icons
# draw their digits in, with its signs that the Japanese faces lack.
set(fonts)
foreach(font ipagp.ttf ipamp.ttf DejaVuSans.ttf DejaVuSans-Bold.ttf)
  string(MAKE_C_IDENTIFIER ${font} id)
  find_file(VARN_FONT_${id} ${font} PATHS /usr/share/fonts
    PATH_SUFFIXES opentype/ipafont-gothic opentype/ipafont-mincho truetype/dejavu
    NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
  if(NOT VARN_FONT_${id})
    message(FATAL_ERROR "${font} is missing: scripts/bootstrap.sh windows installs it")
  endif()
  list(APPEND fonts ${VARN_FONT_${id}})
endforeach()
file(MAKE_DIRECTORY ${VARN_FONT_DIR})
foreach(font ${fonts})
  get_filename_component(name ${font} NAME)
  file(CREATE_LINK ${font} ${VARN_FONT_DIR}/${name} SYMBOLIC COPY_ON_ERROR)
endforeach()

# The folders of the DLLs every program loads: Qt's, and the compiler's run-time libraries.
get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core} DIRECTORY)
set(dll_folders ${qt_bin})
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(folder ${found} DIRECTORY)
  get_filename_component(folder ${folder} REALPATH)
  list(APPEND dll_folders ${folder})
endforeach()
set(VARN_WINDOWS_DLL_FOLDERS ${dll_folders} CACHE INTERNAL "Where the programs' DLLs are")

# Unix paths as the programs see them: through drive Z:, the whole file system.
function(varn_wine_path out path)
  string(REPLACE "/" "\\" windows "Z:${path}")
  set(${out} ${windows} PARENT_SCOPE)
endfunction()

set(wine_env WINEPREFIX=${VARN_WINE_PREFIX} WINEDEBUG=-all)
set(wine ${CMAKE_CROSSCOMPILING_EMULATOR})
function(varn_wine_setting name type value)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_env} ${wine}
    reg add "HKCU\\Environment" /v ${name} /t ${type} /d "${value}" /f
    RESULT_VARIABLE added OUTPUT_QUIET ERROR_QUIET)
  if(NOT added EQUAL 0)
    message(FATAL_ERROR "wine's registry would not take ${name}")
  endif()
endfunction()

if(NOT EXISTS ${VARN_WINE_PREFIX}/system.reg)
  message(STATUS "Making the wine prefix ${VARN_WINE_PREFIX}")
  # No installer of wine's own add-ons is offered: the programs need neither.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_env} WINEDLLOVERRIDES=mscoree,mshtml=
    ${wine} wineboot --init RESULT_VARIABLE booted OUTPUT_QUIET ERROR_QUIET)
  if(NOT booted EQUAL 0)
    message(FATAL_ERROR "wineboot could not make ${VARN_WINE_PREFIX}")
  endif()
endif()
# The user's PATH comes after the system's, as on Windows.
set(path_entries)
foreach(folder ${dll_folders})
  varn_wine_path(entry ${folder})
  list(APPEND path_entries ${entry})
endforeach()
list(JOIN path_entries ";" path_value)
varn_wine_setting(PATH REG_EXPAND_SZ "${path_value}")
varn_wine_setting(QT_QPA_PLATFORM REG_SZ offscreen)
# A program run without a console of its own would send Qt Test's report and Qt's messages to
# the debugger's log; they go to the output that ctest reads instead.
varn_wine_setting(QT_FORCE_STDERR_LOGGING REG_SZ 1)
varn_wine_path(font_value ${VARN_FONT_DIR})
varn_wine_setting(QT_QPA_FONTDIR REG_SZ "${font_value}")
# The registry is written out when the prefix's server ends.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_env} wineserver -w)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${wine_env} ${wine})
