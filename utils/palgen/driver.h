// The palgen program: command line, the order of the stages, and its ends.
#pragma once

#include <string>
#include <vector>

#include "palgen/color.h"
#include "palgen/run.h"
#include "sys/console.h"
#include "sys/result.h"

// The stages that come in a fast and a straightforward form. palgen runs the
// fast ones; the benchmark builds a palgen from the straightforward ones.
struct PalgenStages {
    // Walks the texture folder and counts every pixel into run.ctree.
    sys::Outcome (*countTextures)(PalgenRun& run, const std::string& folder);
    // Appends the counted colours to the list in octree order, then lets the
    // counts go.
    sys::Outcome (*collectColors)(PalgenRun& run, ColorList* list);
    sys::Outcome (*medianPass)(PalgenRun& run, ColorList* list, int depth);
    sys::Outcome (*bruteReduce)(PalgenRun& run, ColorList* list, int target);
    void (*sortByWeight)(ColorList* list);
    // Optional, both or neither. collectCounted gives the counted colours in
    // octree order as plain values and lets the counts go, or gives false
    // (and keeps the counts) when it cannot; medianPassCounted is the first
    // median pass over the list followed by those colours (Median_PassCounted).
    bool (*collectCounted)(PalgenRun& run, CountedColors* colors) = nullptr;
    sys::Outcome (*medianPassCounted)(PalgenRun& run, ColorList* list, CountedColors colors, int depth) = nullptr;
};

const PalgenStages& FastStages();

// Runs palgen with its arguments (without the program name), its messages
// going to console.out: prints the failure that ends a run, if one does, and
// returns the exit status.
int PalgenMain(const std::vector<std::string>& args, sys::Console& console, const PalgenStages& stages = FastStages());

// A whole run after the banner, as far as it gets: the messages of its
// stages go to the run's console, a failure that ends it is returned (kind
// Stopped for the driver's own refusals). Files written before it stay.
sys::Outcome Palgen_Run(PalgenRun& run, const PalgenStages& stages = FastStages());

// With counted, the list is followed by those colours (which it takes).
sys::Outcome ReduceColors(PalgenRun& run, ColorList* list, const PalgenStages& stages = FastStages(),
                          CountedColors* counted = nullptr);
// Fails (kind Stopped) when the file cannot be opened.
sys::Outcome LoadAct(ColorList* list, const std::string& file, int count);
