/*
 * Checks the text of the map compile script in two ways: whole scripts against files in expected/,
 * and single lines picked out by how they start. The script tests take ExampleSettings, change
 * some fields and pass the result of BuildMapCompileScript through ScriptText, so that a refusal
 * fails as a readable text difference. Scripts are compared as text and no tool is run. The last
 * test covers the functions that derive the folder, script and bsp paths from the map file's path.
 */
#include "kv_wexel/core/map_script.h"

#include <gtest/gtest.h>

#include "expected_files.h"
#include "kv_wexel/core/script_words.h"
#include "sys/path_text.h"

namespace kvwexel {
namespace {

using kvwexel_test::ExpectMatchesFile;
using kvwexel_test::LineStartingWith;
using kvwexel_test::ScriptText;

// The expected tool lines end with this path, and the expected copy line and derived paths are
// worked out from it, so a change here means changing those texts too.
const char* const kMapFile = "C:\\KVtools\\kvmapdev\\mymapset\\mymap.map";

// Fields not set here keep their CompileSettings defaults, and the expected lines rely on them:
// "-threads 4", "-bounce 1", "-chop 128" for the light programs and "-chop 256" for qbsp3 come
// from no assignment in this file. A changed default therefore shows up as failures here.
CompileSettings ExampleSettings(std::int32_t compileType = FullArghRad) {
    CompileSettings s;
    s.MapFile = kMapFile;
    s.GameDir = "C:\\Korvane\\data";
    s.ToolDir = "C:\\KVtools";
    SetCompileType(s, compileType);
    return s;
}

TEST(MapScript, EveryCompileTypeGivesItsScript) {
    // 9 and -1 lie outside the named compile types. They share one expected file, so both must
    // give exactly the same text.
    const std::pair<std::int32_t, const char*> cases[] = {
        {FullArghRad, "map_full_arghrad.bat"},
        {FullQrad3, "map_full_qrad3.bat"},
        {FastArghRad, "map_fast_arghrad.bat"},
        {FastQrad3, "map_fast_qrad3.bat"},
        {RelightArghRad, "map_relight_arghrad.bat"},
        {RelightQrad3, "map_relight_qrad3.bat"},
        {EntitiesOnly, "map_ents_only.bat"},
        {LeakTest, "map_leaktest.bat"},
        {9, "map_unknown_type.bat"},
        {-1, "map_unknown_type.bat"},
    };
    for (const auto& [type, file] : cases) {
        // Adds the file name to a failure message, since the comparison itself is the same
        // statement for each case.
        SCOPED_TRACE(file);
        ExpectMatchesFile(file, ScriptText(BuildMapCompileScript(ExampleSettings(type))));
    }
}

// Some options displace others, so not all can show at once. bVerboseLogged, bRadNoColorU and
// nRadAmbientAbs stay unset here because they would hide bVerbose, bRadNoColor and fRadAmbient in
// the arghrad line; EdgeCasesOfTheToolLines covers those pairs.
CompileSettings EveryOption() {
    CompileSettings s = ExampleSettings(FullArghRad);
    s.ModDir = "C:\\Korvane\\mymod";
    s.nCompileThreads = 8;
    s.bVerbose = 1;
    s.nSurfaceChop = 512;
    // The flags are std::int32_t members, so one loop over member pointers can set them. A new
    // flag has to be added to this list by hand, or the expected file will not cover it.
    for (std::int32_t CompileSettings::*flag :
         {&CompileSettings::bOldBounds,       &CompileSettings::bVerboseEnts,    &CompileSettings::bVerboseBrushes,
          &CompileSettings::bNoWeld,          &CompileSettings::bNoCSG,          &CompileSettings::bNoShare,
          &CompileSettings::bNotJunc,         &CompileSettings::bNoWater,        &CompileSettings::bNoOpt,
          &CompileSettings::bNoPrune,         &CompileSettings::bNoMerge,        &CompileSettings::bNoSubdiv,
          &CompileSettings::bNoDetail,        &CompileSettings::bFullDetail,     &CompileSettings::bNoHints,
          &CompileSettings::bQBSP_GLView,     &CompileSettings::bVisNoSort,      &CompileSettings::bRadExtra,
          &CompileSettings::bRadNoPVS,        &CompileSettings::bRadDumpPatches, &CompileSettings::bRadGLView,
          &CompileSettings::bBuggedColors,    &CompileSettings::bRadNoColor,     &CompileSettings::bRadNoMinlimit,
          &CompileSettings::bRadNoBModLight,  &CompileSettings::bRadNoStopBleed, &CompileSettings::bRadNoCurve,
          &CompileSettings::bRadNoSplotchFix, &CompileSettings::bRadOnlyBounce}) {
        s.*flag = 1;
    }
    // The numbers differ from the values seen in the default lines, so that an option which
    // ignores its field is noticed: scale 0.5 must print as "0.50" and bounces as 3 instead of 1.
    s.nRadBounces = 3;
    s.fRadScale = 0.5f;
    s.fRadSurfScale = 2.0f;
    s.fRadEntScale = 1.25f;
    s.fRadAmbient = 0.3f;
    s.fRadMaxlight = 1.5f;
    // Set together with fRadMaxlight on purpose. For arghrad the absolute value takes precedence,
    // while the qrad3 line must still show "-maxlight 1.50" and nothing of the 200.
    s.nRadMaxlightAbs = 200;
    s.nRadChopSky = 64;
    s.nRadChopWarp = 96;
    s.nRadChopLight = 128;
    s.nRadChopCurve = 160;
    s.fRadRadmin = 0.125f;
    return s;
}

TEST(MapScript, EveryOptionInItsPlace) {
    ExpectMatchesFile("map_every_option_arghrad.bat", ScriptText(BuildMapCompileScript(EveryOption())));

    // The same settings for qrad3: no arghrad options, the relative
    // brightness values whatever the absolute ones say.
    CompileSettings qrad = EveryOption();
    qrad.nCompileType = FullQrad3;
    // The whole line is compared, so an arghrad option that leaked into qrad3 would fail here, as
    // would a change in the order of the options. "-chop 128" is the default of a field that
    // EveryOption does not touch.
    EXPECT_EQ(LineStartingWith(ScriptText(BuildMapCompileScript(qrad)), "qrad3"),
              "qrad3 -threads 8 -bounce 3 -chop 128 -scale 0.50 -direct 2.00 -entity 1.25 -ambient 0.30 "
              "-maxlight 1.50 -extra -nopvs -dump -glview -buggedcolors -v -moddir C:\\Korvane\\mymod " +
                  std::string(kMapFile));
}

// Tool lines of a script built from the example settings after a change.
struct LineCase {
    // Printed when the case fails; it plays no part in the comparison.
    const char* name;
    std::int32_t compileType;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must write
    // their values out.
    void (*change)(CompileSettings&);
    // LineStartingWith returns the first match and compares case, so this text must not also begin
    // an earlier line of the script.
    const char* lineStart;
    // A blank at the end marks a tool line, to which the test adds the map file. Without that
    // blank the text must be the complete line. It must not be empty, because the test looks at
    // its last character.
    const char* expectedLine;
};

TEST(MapScript, EdgeCasesOfTheToolLines) {
    const std::string m = kMapFile;
    // Most rows set one or two fields and show what is written or left out. Relighting, for
    // instance, keeps "-verboseentities" but drops the weld, bounds and glview options. The scale
    // 1.005 prints as "1.00" because the nearest float lies slightly below 1.005, so two decimals
    // round down.
    const LineCase cases[] = {
        {"relight drops the geometry options", RelightQrad3,
         [](CompileSettings& s) { s.bNoWeld = s.bVerboseEnts = s.bOldBounds = s.bQBSP_GLView = 1; }, "qbsp3",
         "qbsp3 -verboseentities -onlyents "},
        {"relight lights with qrad3", RelightQrad3, [](CompileSettings&) {}, "qrad3",
         "qrad3 -threads 4 -bounce 1 -chop 128 "},
        {"leak test with glview", LeakTest, [](CompileSettings& s) { s.bQBSP_GLView = 1; }, "qbsp3",
         "qbsp3 -chop 256 -glview -leaktest "},
        {"logged verbosity wins in bsp", FullArghRad, [](CompileSettings& s) { s.bVerbose = s.bVerboseLogged = 1; },
         "qbsp3", "qbsp3 -chop 256 -l "},
        {"logged verbosity wins in vis", FullArghRad, [](CompileSettings& s) { s.bVerbose = s.bVerboseLogged = 1; },
         "qvis3", "qvis3 -threads 4 -level 3 -l "},
        {"logged verbosity wins in light", FullArghRad, [](CompileSettings& s) { s.bVerbose = s.bVerboseLogged = 1; },
         "arghrad", "arghrad -threads 4 -bounce 1 -chop 128 -l "},
        {"a stored 5 is verbose", FullQrad3, [](CompileSettings& s) { s.bVerbose = 5; }, "qrad3",
         "qrad3 -threads 4 -bounce 1 -chop 128 -v "},
        {"scale 0.05", FullQrad3, [](CompileSettings& s) { s.fRadScale = 0.05f; }, "qrad3",
         "qrad3 -threads 4 -bounce 1 -chop 128 -scale 0.05 "},
        {"scale 1.005 prints rounded", FullQrad3, [](CompileSettings& s) { s.fRadScale = 1.005f; }, "qrad3",
         "qrad3 -threads 4 -bounce 1 -chop 128 -scale 1.00 "},
        {"zero bounces are written", FullQrad3, [](CompileSettings& s) { s.nRadBounces = 0; }, "qrad3",
         "qrad3 -threads 4 -bounce 0 -chop 128 "},
        {"arghrad ambient: the absolute value wins", FullArghRad,
         [](CompileSettings& s) {
             // With both values set, arghrad gets "-ambienta 20" alone and the relative 0.3 is not
             // written.
             s.fRadAmbient = 0.3f;
             s.nRadAmbientAbs = 20;
         },
         "arghrad", "arghrad -threads 4 -bounce 1 -chop 128 -ambienta 20 "},
        {"qrad3 ambient: only the relative value", FullQrad3,
         [](CompileSettings& s) {
             // The same two values as in the arghrad case, but here the 20 has no effect and
             // "-ambient 0.30" is written.
             s.fRadAmbient = 0.3f;
             s.nRadAmbientAbs = 20;
         },
         "qrad3", "qrad3 -threads 4 -bounce 1 -chop 128 -ambient 0.30 "},
        {"arghrad maxlight with a zero absolute value", FullArghRad,
         [](CompileSettings& s) {
             // An absolute value of -3 does not count as set, so the relative 1.5 is written as
             // "-maxlight 1.50".
             s.fRadMaxlight = 1.5f;
             s.nRadMaxlightAbs = -3;
         },
         "arghrad", "arghrad -threads 4 -bounce 1 -chop 128 -maxlight 1.50 "},
        {"negative ambient is left out", FullQrad3, [](CompileSettings& s) { s.fRadAmbient = -0.5f; }, "qrad3",
         "qrad3 -threads 4 -bounce 1 -chop 128 "},
        {"unweighted grey wins", FullArghRad, [](CompileSettings& s) { s.bRadNoColor = s.bRadNoColorU = 1; }, "arghrad",
         "arghrad -threads 4 -bounce 1 -chop 128 -nocoloru "},
        {"moddir on bsp", FullArghRad, [](CompileSettings& s) { s.ModDir = "C:\\mod"; }, "qbsp3",
         "qbsp3 -chop 256 -moddir C:\\mod "},
        {"no moddir on vis", FullArghRad, [](CompileSettings& s) { s.ModDir = "C:\\mod"; }, "qvis3",
         "qvis3 -threads 4 -level 3 "},
        {"moddir copies into the mod", FullArghRad, [](CompileSettings& s) { s.ModDir = "C:\\mod"; }, "copy",
         "copy C:\\KVtools\\kvmapdev\\mymapset\\mymap.bsp C:\\mod\\maps"},
        {"GAMEDIR stays the game's with a mod", FullArghRad, [](CompileSettings& s) { s.ModDir = "C:\\mod"; }, "SET",
         "SET GAMEDIR=C:\\Korvane\\data"},
        {"a dotted folder gives the bsp path", FullArghRad,
         [](CompileSettings& s) { s.MapFile = "C:\\maps.old\\level"; }, "copy",
         "copy C:\\maps.bsp C:\\Korvane\\data\\maps"},
    };
    for (const LineCase& c : cases) {
        CompileSettings s = ExampleSettings(c.compileType);
        // Runs after the compile type is set, so a case can override anything that choosing the
        // type filled in.
        c.change(s);
        const std::string line = LineStartingWith(ScriptText(BuildMapCompileScript(s)), c.lineStart);
        const std::string expected = c.expectedLine;
        // Tool lines end with the map file; the other lines are whole.
        const bool toolLine = expected.back() == ' ';
        // Adds s.MapFile instead of kMapFile, so a tool line stays right for a case that changes
        // the map file. "qbsp3 -chop 256 -l " becomes that text followed directly by the path.
        EXPECT_EQ(line, toolLine ? expected + s.MapFile : expected) << c.name;
    }
}

TEST(MapScript, EachCompileTypeRunsItsStages) {
    // The values -1 and 8 are outside the named types and must behave like a full compile with
    // qrad3: a vis stage and then that light program.
    const struct {
        std::int32_t type;
        bool vis;
        const char* light;  // the program of the light stage, or "" for none
    } cases[] = {
        {-1, true, "qrad3"},
        {FullArghRad, true, "arghrad"},
        {FullQrad3, true, "qrad3"},
        {FastArghRad, true, "arghrad"},
        {FastQrad3, true, "qrad3"},
        {RelightArghRad, false, "arghrad"},
        {RelightQrad3, false, "qrad3"},
        {EntitiesOnly, false, ""},
        {LeakTest, false, ""},
        {8, true, "qrad3"},
    };
    for (const auto& c : cases) {
        const std::string script = ScriptText(BuildMapCompileScript(ExampleSettings(c.type)));
        // LineStartingWith gives an empty string when no line matches, so a non-empty result means
        // that the stage is in the script.
        EXPECT_EQ(!LineStartingWith(script, "qvis3").empty(), c.vis) << c.type;
        // Asks for arghrad first, so a script that held both light programs would count as
        // arghrad. A row with "" requires that neither is there.
        const std::string light = !LineStartingWith(script, "arghrad").empty() ? "arghrad"
                                  : !LineStartingWith(script, "qrad3").empty() ? "qrad3"
                                                                               : "";
        EXPECT_EQ(light, c.light) << c.type;
    }
}

TEST(MapScript, RefusesAMapFileWithoutFolderOrExtension) {
    // The first path has an extension but no folder; the other two have a folder, written with
    // either slash, but no extension. Each lack alone is enough for a refusal.
    for (std::string mapFile : {"mymap.map", "C:\\maps\\mymap", "C:/maps/mymap"}) {
        CompileSettings s = ExampleSettings();
        s.MapFile = mapFile;
        EXPECT_EQ(ScriptText(BuildMapCompileScript(s)),
                  "refused: The map file " + mapFile + " needs a folder and an extension:\nplease choose a .map file.");
    }
}

TEST(MapScript, DerivedPaths) {
    if (sys::SystemPathRule() != sys::PathRule::Linux)
        GTEST_SKIP() << "Linux paths: only the Linux user-path rule cuts at '/'";
    EXPECT_EQ(MapFolderOf(kMapFile), "C:\\KVtools\\kvmapdev\\mymapset");
    EXPECT_EQ(MapScriptPath(kMapFile), "C:\\KVtools\\kvmapdev\\mymapset\\kvwexel_map.bat");
    // The folder is cut at '/', yet the script name is joined with a backslash, so the result
    // mixes both.
    EXPECT_EQ(MapScriptPath("/home/u/maps/a.map"), "/home/u/maps\\kvwexel_map.bat");
    EXPECT_EQ(BspPathOf(kMapFile), "C:\\KVtools\\kvmapdev\\mymapset\\mymap.bsp");
    // The extension is replaced whatever it was; the path need not end in .map.
    EXPECT_EQ(BspPathOf("C:\\maps\\x.reg"), "C:\\maps\\x.bsp");
}

}  // namespace
}  // namespace kvwexel
