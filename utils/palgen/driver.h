// The palgen program: command line, the order of the stages, and its ends.
#pragma once

#include <string>
#include <vector>

#include "palgen/color.h"

// Runs palgen with its arguments (position 0 is the program name). Returns
// the exit status of the usage case; every other run ends the process.
int PalgenMain(const std::vector<std::string>& args);

void ReduceColors(ColorList* list);
void LoadAct(ColorList* list, const std::string& file, int count);
// Ends the run: with a message (printf format) as a failure, status 1; with
// none as a completed run, status 0. Releases the lists first.
[[noreturn]] void Shutdown(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A decimal count as the command line gives it: optional blanks, an optional
// sign, then digits up to the first other character; 0 when there is no
// number. Held at the bounds of an int.
int ReadCount(const std::string& text);
