// The palgen program: command line, the order of the stages, and its ends.
#pragma once

#include <string>
#include <vector>

#include "palgen/color.h"
#include "sys/console.h"

// The stages that come in a fast and a straightforward form. palgen runs the
// fast ones; the benchmark builds a palgen from the straightforward ones.
struct PalgenStages {
    // Walks the texture folder and counts every pixel.
    void (*countTextures)(const std::string& folder);
    // Appends the counted colours to the list in octree order, then lets the
    // counts go.
    void (*collectColors)(ColorList* list);
    void (*medianPass)(ColorList* list, int depth);
    void (*bruteReduce)(ColorList* list, int target);
    void (*sortByWeight)(ColorList* list);
    // Optional, both or neither. collectCounted gives the counted colours in
    // octree order as plain values and lets the counts go, or gives false
    // (and keeps the counts) when it cannot; medianPassCounted is the first
    // median pass over the list followed by those colours (Median_PassCounted).
    bool (*collectCounted)(CountedColors* colors) = nullptr;
    void (*medianPassCounted)(ColorList* list, CountedColors colors, int depth) = nullptr;
};

const PalgenStages& FastStages();

// Runs palgen with its arguments (without the program name), its messages
// going to console.out. Returns the exit status of the usage case; every
// other run ends the process.
int PalgenMain(const std::vector<std::string>& args, sys::Console& console,
               const PalgenStages& stages = FastStages());

// With counted, the list is followed by those colours (which it takes).
void ReduceColors(ColorList* list, const PalgenStages& stages = FastStages(), CountedColors* counted = nullptr);
void LoadAct(ColorList* list, const std::string& file, int count);
// Ends the run: with a message (printf format) as a failure, status 1; with
// none as a completed run, status 0. Releases the lists first.
[[noreturn]] void Shutdown(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A decimal count as the command line gives it: optional blanks, an optional
// sign, then digits up to the first other character; 0 when there is no
// number. Held at the bounds of an int.
int ReadCount(const std::string& text);
