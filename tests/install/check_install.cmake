# What `cmake --install` puts under a prefix on Linux: each shipped program
# in bin, its manual page (with the tool set's version, and without a
# warning from groff where groff is installed) in share/man/man1,
# kv_wexel's desktop entry and its icon. Run by CTest:
#   cmake -DKV_BUILD_DIR=... -DKV_PROGRAMS="a;b" -DKV_VERSION=... -DKV_PREFIX=... -P check_install.cmake
file(REMOVE_RECURSE ${KV_PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${KV_BUILD_DIR} --prefix ${KV_PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(missing "")
foreach(program ${KV_PROGRAMS})
  foreach(file bin/${program} share/man/man1/${program}.1)
    if(NOT EXISTS ${KV_PREFIX}/${file})
      list(APPEND missing ${file})
    endif()
  endforeach()
endforeach()
foreach(file share/applications/kv_wexel.desktop share/icons/hicolor/16x16/apps/kv_wexel.png
             share/icons/hicolor/32x32/apps/kv_wexel.png share/icons/hicolor/48x48/apps/kv_wexel.png)
  if(NOT EXISTS ${KV_PREFIX}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()

find_program(groff groff)
foreach(program ${KV_PROGRAMS})
  set(page ${KV_PREFIX}/share/man/man1/${program}.1)
  file(STRINGS ${page} title REGEX "^\\.TH ")
  string(TOUPPER ${program} name)
  if(NOT title STREQUAL ".TH ${name} 1 \"\" \"korvane-tools ${KV_VERSION}\" \"Korvane content tools\"")
    message(FATAL_ERROR "${program}.1 has the title line ${title}")
  endif()
  if(groff)
    execute_process(COMMAND ${groff} -man -Tutf8 -ww -z ${page} ERROR_VARIABLE warnings RESULT_VARIABLE status)
    if(warnings OR NOT status EQUAL 0)
      message(FATAL_ERROR "groff on ${program}.1: ${warnings}")
    endif()
  endif()
endforeach()

file(STRINGS ${KV_PREFIX}/share/applications/kv_wexel.desktop entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=kv_wexel" "Icon=kv_wexel")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "kv_wexel.desktop lacks the line ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE ${KV_PREFIX})
message(STATUS "installed: ${KV_PROGRAMS}, their manual pages, kv_wexel's desktop entry and icon")
