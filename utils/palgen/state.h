// The process-wide state of palgen: the command line that every stage asks
// through FindArg, the colour tree, the colour list, the shade table, the
// progress counter and the console all messages go to. Tests reset it to start
// clean.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "palgen/cmap.h"
#include "palgen/color.h"
#include "palgen/texture_counter.h"
#include "sys/console.h"

struct ColorTree;

struct PalgenState {
    std::vector<std::string> args;  // position 0 is the program name
    ColorTree* ctree = nullptr;
    ColorList clist;
    Cmap cmap;
    std::string colormapPath;
    int progress = 0;          // see Color_ProgressOn
    sys::Console console;      // every message of palgen goes to its out
    // The weight of pixels loading counts on one thread before it takes a
    // second (see TextureCounter); tests lower it.
    std::int64_t countAsideFrom = kCountAsideFrom;
};

extern PalgenState g_palgen;

// Frees what the state holds and sets it back to the start of a run.
void ResetPalgen(std::vector<std::string> args = {});

// The position of the first argument equal to word (with regard to case),
// counting the program name as position 0; 0 when there is none.
int FindArg(const std::string& word);

// printf to palgen's output stream.
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
