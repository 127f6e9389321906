/*
 * Runs the whole reduction twice on the same pictures, once with the fast stages and once with the
 * literal ones, and demands identical messages and identical colormap bytes. Each run seeds the
 * list with a pinned colour, adds the colours collected in the octree, thins them by median cut
 * and then by brute force, and writes the colormap.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "literal.h"
#include "palgen/brute.h"
#include "palgen/cmap.h"
#include "palgen/median.h"
#include "palgen/octree.h"
#include "palgen/state.h"
#include "palgen/texture.h"
#include "palgen_test_util.h"
#include "test_support.h"

namespace {

struct Outcome {
    std::string text;
    std::string colormap;
};

// The stages of a palgen run on a folder, with the fast or the literal
// median cut and brute force, as the driver orders them.
Outcome RunStages(const std::string& folder, bool literal, bool full, const std::string& target) {
    OutputCapture capture;
    ColorList* clist = &g_palgen.clist;
    // Index 255 gets red 255, green 0, blue 255, pinned before any picture colour joins the list.
    Color_AddTuple2(clist, 255, 255, 0, 255, COLOR_PERM | COLOR_FIXED, 1);
    ColorTree* tree = Octree_New();
    ScanMiptexDir(tree, folder);
    Octree_GetColors(clist, tree);
    Octree_Delete(tree);
    if (full) Color_ExpandShades(clist);
    // A list of 1200 colours or fewer skips the median cut; otherwise each further pass works one
    // depth lower, from 14 down.
    for (int depth = 14; clist->count > 1200; --depth) {
        Color_ProgressOn();
        if (literal) Literal_Median_Pass(clist, depth);
        else Median_Pass(clist, depth);
        Color_ProgressOff();
        Print("Reduced to %d colors.\n", clist->count);
    }
    if (literal) Literal_Brute_Reduce(clist, 256);
    else Brute_Reduce(clist, 256);
    g_palgen.colormapPath = target;
    MakeColormap(clist);
    // The file's bytes are taken now because the tests give both runs the same target, and the
    // second run overwrites it.
    return {capture.Text(), kvtest::ReadFile(target)};
}

}  // namespace

TEST(Pipeline, FastStagesWriteTheSameColormapAsTheLiteralOnesOnTheSampleSet) {
    kvtest::TempDir dir;
    std::string gfx = std::string(KV_SOURCE_DIR) + "/samples/textures/gfx";
    Outcome fast = RunStages(gfx, false, false, dir / "colormap.bmp");
    Outcome literal = RunStages(gfx, true, false, dir / "colormap.bmp");
    EXPECT_EQ(fast.text, literal.text);
    EXPECT_TRUE(fast.colormap == literal.colormap);
    // 300 is under 1200, which ends the median loop, and over 256, which leaves brute force
    // something to reduce.
    EXPECT_NE(fast.text.find("Reduced to 300 colors.\n"), std::string::npos);  // both stages did run
}

TEST(Pipeline, FastStagesEqualTheLiteralOnesWithShades) {
    kvtest::TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    std::string source = std::string(KV_SOURCE_DIR) + "/samples/textures/gfx/";
    for (const char* name : {"water_1.bmp", "magenta_mask.bmp", "stripes8.bmp"})
        std::filesystem::copy_file(source + name, dir / (std::string("gfx/") + name));
    Outcome fast = RunStages(dir / "gfx", false, true, dir / "colormap.bmp");
    Outcome literal = RunStages(dir / "gfx", true, true, dir / "colormap.bmp");
    EXPECT_EQ(fast.text, literal.text);
    EXPECT_TRUE(fast.colormap == literal.colormap);
}
