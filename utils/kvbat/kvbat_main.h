// kvbat [--halt-on-error] [--dry-run] SCRIPT: runs a .bat script in the
// current folder as the Windows command interpreter would.
#pragma once

#include <string>
#include <vector>

#include "sys/console.h"

// Runs the program with its arguments (without the program name) on the
// console; returns the exit status: 0 when every command succeeded, 1
// otherwise, 2 for a usage error.
int KvbatMain(const std::vector<std::string>& args, sys::Console& console);
