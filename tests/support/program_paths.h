// Where tests and benchmarks find the programs of the build: a table made by
// CMake from each program target's file ($<TARGET_FILE:...>), so no test
// spells out a build folder of its own.
#pragma once

#include <string>

namespace kvtest {

// The program built by the target of that name, e.g. ToolPath("palgen").
// Throws for a name the build has no program for.
std::string ToolPath(const std::string& name);

// The target of the program a command line runs for "kv_wexel": on Windows
// kv_wexel.com, the console twin of the window program kv_wexel.exe.
#ifdef _WIN32
inline constexpr const char* kKvWexelCommandLine = "kv_wexel_console";
#else
inline constexpr const char* kKvWexelCommandLine = "kv_wexel";
#endif

}  // namespace kvtest
