/*
 * Checks the texture set script as text, without running it. Whole scripts are compared with
 * stored files for the plain example and for a map folder ending in a backslash. The other tests
 * look up single lines to see which folder the textures go to and how Linux paths are cut.
 */
#include "kv_wexel/core/texture_script.h"

#include <gtest/gtest.h>

#include "expected_files.h"
#include "kv_wexel/core/script_words.h"
#include "sys/path_text.h"

namespace kvwexel {
namespace {

using kvwexel_test::ExpectMatchesFile;
using kvwexel_test::LineStartingWith;
using kvwexel_test::ScriptText;

// ModDir stays unset, so the textures go to the game folder unless a test names a mod.
CompileSettings ExampleSettings() {
    CompileSettings s;
    s.MapFolder = "C:\\KVtools\\kvmapdev\\mymapset";
    s.GameDir = "C:\\Korvane\\data";
    s.ToolDir = "C:\\KVtools";
    return s;
}

TEST(TextureScript, TheExampleSet) {
    ExpectMatchesFile("texture_example.bat", ScriptText(BuildTextureScript(ExampleSettings())));
    EXPECT_EQ(TextureScriptPath(ExampleSettings().MapFolder), "C:\\KVtools\\kvmapdev\\mymapset\\kvwexel_tex.bat");
}

TEST(TextureScript, ATrailingBackslashLeavesTheSetNameEmpty) {
    CompileSettings s = ExampleSettings();
    s.MapFolder += "\\";
    ExpectMatchesFile("texture_trailing_backslash.bat", ScriptText(BuildTextureScript(s)));
}

TEST(TextureScript, AModFolderReceivesTheTextures) {
    CompileSettings s = ExampleSettings();
    s.ModDir = "C:\\Korvane\\mymod";
    const std::string script = ScriptText(BuildTextureScript(s));
    EXPECT_EQ(LineStartingWith(script, "echo DEL C:\\K"), "echo DEL C:\\Korvane\\mymod\\textures\\mymapset");
    EXPECT_EQ(LineStartingWith(script, "del C:\\Korvane"), "del C:\\Korvane\\mymod\\textures\\mymapset\\colormap.bmp");
    EXPECT_EQ(LineStartingWith(script, "mkdir"), "mkdir C:\\Korvane\\mymod\\textures\\mymapset");
    EXPECT_EQ(LineStartingWith(script, "copy *.wal"), "copy *.wal C:\\Korvane\\mymod\\textures\\mymapset");
    // No line may still point at the game's data folder once a mod folder is set.
    EXPECT_EQ(script.find("C:\\Korvane\\data"), std::string::npos);
}

TEST(TextureScript, LinuxFoldersCutAtSlashes) {
    if (sys::SystemPathRule() != sys::PathRule::Linux)
        GTEST_SKIP() << "Linux paths: only the Linux user-path rule cuts at '/'";
    CompileSettings s;
    s.MapFolder = "/home/u/maps/work";
    s.GameDir = "/games/k/data";
    s.ToolDir = "/opt/kv";
    const std::string script = ScriptText(BuildTextureScript(s));
    EXPECT_EQ(LineStartingWith(script, "kvdata -mipdir"), "kvdata -mipdir work");
    // Only the cutting follows the Linux rule; the parts the script appends are still joined with
    // backslashes.
    EXPECT_EQ(LineStartingWith(script, "echo DEL /games"), "echo DEL /games/k/data\\textures\\work");
}

}  // namespace
}  // namespace kvwexel
