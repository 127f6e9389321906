# kv_program_paths: the table through which tests and benchmarks find the
# programs (kvtest::ToolPath). Included once every program target exists.
set(kv_program_rows "")
foreach(program palgen palfit palcheck kvpak kvunpak kvcsv kvbat kv_wexel kv_wexel_console kv_standin_tool kvbat_fake_tool palgen_straight sys_test_child)
  if(TARGET ${program})
    string(APPEND kv_program_rows "        {\"${program}\", \"${KV_HOST_PATH_PREFIX}$<TARGET_FILE:${program}>\"},\n")
  endif()
endforeach()
set(KV_PROGRAM_ROWS "${kv_program_rows}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/program_paths.cpp.in ${CMAKE_BINARY_DIR}/generated/program_paths.cpp.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/generated/program_paths.cpp
     INPUT ${CMAKE_BINARY_DIR}/generated/program_paths.cpp.in)

add_library(kv_program_paths STATIC ${CMAKE_BINARY_DIR}/generated/program_paths.cpp)
target_include_directories(kv_program_paths PUBLIC ${CMAKE_CURRENT_LIST_DIR})
