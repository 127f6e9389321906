// A straightforward palgen for the benchmark, not installed with the tools:
// the same program run through the straightforward stages (pointer octree,
// pictures read twice and inserted pixel by pixel, median cut that re-sums
// the box for each tried cut, brute force that recomputes every neighbour).
// Its cut is found by bisection; with "--stepwise-cut" as the first argument
// (taken off before palgen sees the line) each cut point is tried in turn.
//
//   palgen_straight [--stepwise-cut] [palgen options] <folder>
#include <string>
#include <vector>

#include "palgen/driver.h"
#include "palgen/tests/literal.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    std::vector<std::string> args = sys::ProgramArguments(argc, argv);
    bool stepwise = !args.empty() && args[0] == "--stepwise-cut";
    if (stepwise) args.erase(args.begin());
    return PalgenMain(args, sys::StandardConsole(), LiteralStages(!stepwise));
}
