// Benchmark of palcheck: on a generated set of 24-bit textures (the palgen
// benchmark's), the whole texture job as "Make WALs!" runs it, palgen then
// palfit, against palcheck after it: with palfit's 8-bit pictures and
// mapping every pixel itself. Best of three runs each, wall time and peak
// memory; both palcheck runs must write the same table.
//
//   palcheck_bench <work folder> [pictures]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_textures.h"
#include "program_paths.h"

namespace fs = std::filesystem;
using namespace benchtex;

namespace {

ProgramRun BestOfThree(const std::string& program, const std::vector<std::string>& args, const fs::path& folder) {
    ProgramRun best{1e9, 0, 0};
    for (int i = 0; i < 3; ++i) {
        ProgramRun run = RunProgram(kvtest::ToolPath(program), args, folder);
        if (run.status != 0) {
            std::fprintf(stderr, "%s ended with status %d\n", program.c_str(), run.status);
            std::exit(1);
        }
        if (run.seconds < best.seconds) best = run;
    }
    return best;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Print(const char* what, const ProgramRun& run) {
    std::printf("  %-34s %7.3f s  %8ld KB\n", what, run.seconds, run.peakKb);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: palcheck_bench <work folder> [pictures]\n");
        return 2;
    }
    fs::path work = fs::absolute(argv[1]);
    int pictures = argc > 2 ? std::atoi(argv[2]) : 400;
    MakeSet(work / "gfx", pictures);
    long long pixels = 0;
    for (int i = 0; i < pictures; ++i) {
        int width, height;
        TextureSize(i, &width, &height);
        pixels += width * height;
    }
    std::printf("palcheck benchmark: %d generated 24-bit textures (%lld pixels), best of 3 runs each\n", pictures,
                pixels);

    ProgramRun palgen = BestOfThree("palgen", {"gfx"}, work);
    ProgramRun palfit = BestOfThree("palfit", {"gfx", "gfx8"}, work);
    ProgramRun given = BestOfThree("palcheck", {"--csv", "given.csv", "gfx", "gfx8"}, work);
    ProgramRun mapped = BestOfThree("palcheck", {"--csv", "mapped.csv", "gfx"}, work);
    Print("palgen gfx", palgen);
    Print("palfit gfx gfx8", palfit);
    Print("palcheck gfx gfx8", given);
    Print("palcheck gfx (mapping itself)", mapped);
    double job = palgen.seconds + palfit.seconds;
    std::printf("palcheck against palgen + palfit (%.3f s): %.2fx with gfx8, %.2fx mapping itself\n", job,
                given.seconds / job, mapped.seconds / job);
    std::printf("report page: %.1f MB\n", double(fs::file_size(work / "gfx" / "palcheck.html")) / 1e6);
    if (FileText(work / "given.csv") != FileText(work / "mapped.csv")) {
        std::printf("DIFFERENT: palcheck's own mapping gave other figures than palfit's pictures\n");
        return 1;
    }
    std::printf("both palcheck runs wrote the same table\n");
    return 0;
}
