# What `cmake --install` made is written down in the installation, so that it can be taken
# away again without the build tree and without touching anything else:
#   cmake -P <prefix>/share/varn/uninstall.cmake
# removes the files the install put there and the folders it made, a folder only once empty.
# varn_install_record_begin() must come before every other install rule, and
# varn_install_record_end() after all of them: the rules run in the order they are declared.
# A staged install (DESTDIR set, as a package build does) writes neither record nor script.
include(GNUInstallDirs)

set(VARN_RECORD_DIR ${CMAKE_INSTALL_DATADIR}/varn)

function(varn_install_record_begin)
  install(CODE "set(VARN_RECORD_STEP begin)
    set(VARN_RECORD_BUILD_DIR \"${CMAKE_BINARY_DIR}\")
    set(VARN_RECORD_DIR \"${VARN_RECORD_DIR}\")
    set(VARN_RECORD_SOURCE_DIR \"${PROJECT_SOURCE_DIR}/cmake\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/install_record.cmake\")")
endfunction()

function(varn_install_record_end)
  install(CODE "set(VARN_RECORD_STEP end)
    include(\"${PROJECT_SOURCE_DIR}/cmake/install_record.cmake\")")
endfunction()
