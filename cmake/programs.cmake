# The programs the tool set ships, one line each: adding a program to the
# Windows download, to `cmake --install` (and so to the .deb) and to the
# manual pages is adding its line here, once its target exists and its
# manual page packaging/man/<program>.1 is written.
#
#   kv_program(<target> "<what it is, for its version resource>"
#              [LINUX_ONLY] [OWN_RESOURCES])
#
# Each program gets, on Linux, an install rule into bin and its manual page
# into share/man/man1 (the version filled in); on Windows, an install rule
# into the root of the download and a version resource and a manifest of
# its own (packaging/windows/program.rc.in), unless OWN_RESOURCES says its
# resource script has them already. LINUX_ONLY: not built for Windows.
# Included by the top-level CMakeLists.txt after every program target.

include(GNUInstallDirs)

# The version as the resource scripts write it (kv_wexel's too).
string(REPLACE "." "," KV_VERSION_COMMAS "${PROJECT_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/kv_version.h.in
               ${CMAKE_BINARY_DIR}/generated/kv_version.h @ONLY)

set(KV_SHIPPED_PROGRAMS "" CACHE INTERNAL "The programs of the download and the package")

function(kv_program target description)
  cmake_parse_arguments(ARG "LINUX_ONLY;OWN_RESOURCES" "" "" ${ARGN})
  if(WIN32 AND ARG_LINUX_ONLY)
    return()
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "cmake/programs.cmake names ${target}, which this build does not make")
  endif()
  set(manual ${PROJECT_SOURCE_DIR}/packaging/man/${target}.1)
  if(NOT EXISTS ${manual})
    message(FATAL_ERROR "${target} has no manual page: write packaging/man/${target}.1")
  endif()
  set(KV_SHIPPED_PROGRAMS ${KV_SHIPPED_PROGRAMS} ${target} CACHE INTERNAL "")

  if(WIN32)
    install(TARGETS ${target} RUNTIME DESTINATION .)
    if(NOT ARG_OWN_RESOURCES)
      set(KV_PROGRAM ${target})
      set(KV_PROGRAM_DESCRIPTION "${description}")
      set(resources ${CMAKE_BINARY_DIR}/generated/resources/${target})
      configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${resources}/${target}.rc @ONLY)
      configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.exe.manifest.in
                     ${resources}/${target}.exe.manifest @ONLY)
      target_sources(${target} PRIVATE ${resources}/${target}.rc)
      set_source_files_properties(${resources}/${target}.rc PROPERTIES
        OBJECT_DEPENDS "${resources}/${target}.exe.manifest;${CMAKE_BINARY_DIR}/generated/kv_version.h")
      target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
    endif()
  else()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The version goes into the page's title line.
    configure_file(${manual} ${CMAKE_BINARY_DIR}/generated/man/${target}.1 @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/generated/man/${target}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()

kv_program(palgen "palette and lighting table generator")
kv_program(palfit "24-bit to 8-bit texture converter")
kv_program(palcheck "report of what the palette did to each texture")
kv_program(kvpak "packer of the game's data tree into PAK archives")
kv_program(kvunpak "lister, checker and extractor of PAK archives")
kv_program(kvcsv "converter of data tables between .csv and .vsc")
kv_program(kv_wexel "map compiling / texture set creation front end" OWN_RESOURCES)
kv_program(kvbat "runner of the front end's .bat scripts" LINUX_ONLY)

# All of them, for the scripts that package them.
add_custom_target(kv_shipped_programs)
add_dependencies(kv_shipped_programs ${KV_SHIPPED_PROGRAMS})

# What `cmake --install` puts under a prefix (Linux).
if(KV_TESTS AND NOT WIN32)
  add_test(NAME install_layout COMMAND ${CMAKE_COMMAND} -DKV_BUILD_DIR=${CMAKE_BINARY_DIR}
           "-DKV_PROGRAMS=${KV_SHIPPED_PROGRAMS}" -DKV_VERSION=${PROJECT_VERSION}
           -DKV_PREFIX=${CMAKE_BINARY_DIR}/install-test -P ${PROJECT_SOURCE_DIR}/tests/install/check_install.cmake)
endif()

if(TARGET windows_resources_tests)
  string(REPLACE ";" "," kv_shipped "${KV_SHIPPED_PROGRAMS}")
  target_compile_definitions(windows_resources_tests PRIVATE KV_SHIPPED_PROGRAMS="${kv_shipped}")
  add_dependencies(windows_resources_tests ${KV_SHIPPED_PROGRAMS})
endif()

if(WIN32)
  # The download's README.txt: plain text with CR LF line ends.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${CMAKE_BINARY_DIR}/generated/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/generated/README.txt DESTINATION .)
else()
  # kv_wexel in the desktop's menus, with its icon.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/kv_wexel.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/icons/kv_wexel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kv_wexel.png)
  endforeach()
endif()
