/*
 * Pins the text of the setup batch script by building it from sample settings and comparing it
 * with a stored file or with single lines picked by their opening words. The first test fixes the
 * complete script and its path. The others change one folder at a time, so a failure points to how
 * that folder is cut, quoted or escaped.
 */
#include "kv_wexel/core/setup_script.h"

#include <gtest/gtest.h>

#include "expected_files.h"
#include "kv_wexel/core/script_words.h"
#include "sys/path_text.h"

namespace kvwexel {
namespace {

using kvwexel_test::ExpectMatchesFile;
using kvwexel_test::LineStartingWith;
using kvwexel_test::ScriptText;

CompileSettings ExampleSettings() {
    CompileSettings s;
    s.GameDir = "C:\\Korvane\\data";
    s.MapsDir = "C:\\KVtools\\kvmapdev";
    s.ToolDir = "C:\\KVtools";
    return s;
}

TEST(SetupScript, TheExampleInstallation) {
    ExpectMatchesFile("setup_example.bat", ScriptText(BuildSetupScript(ExampleSettings())));
    EXPECT_EQ(SetupScriptPath("C:\\KVtools"), "C:\\KVtools\\kvwexel_dir.bat");
}

TEST(SetupScript, TheGameRootComesFromTheGamePath) {
    // Three rows need '/' to count as a separator, so the table holds only where the system path
    // rule is Linux.
    if (sys::SystemPathRule() != sys::PathRule::Linux)
        GTEST_SKIP() << "Linux paths: only the Linux user-path rule cuts at '/'";
    struct Case {
        const char* gameDir;
        const char* gameRoot;
        const char* gameDirLine;
    };
    const Case cases[] = {
        {"C:\\Korvane\\data", "C:\\Korvane", "SET GAMEDIR=C:\\Korvane\\data"},
        {"C:\\Korvane", "C:\\Korvane", "SET GAMEDIR=C:\\Korvane\\data"},
        {"C:\\Korvane\\data\\", "C:\\Korvane\\data", "SET GAMEDIR=C:\\Korvane\\data\\data"},
        {"D:\\database\\Korvane", "D:\\database", "SET GAMEDIR=D:\\database\\data"},
        {"C:\\Korvane\\Data", "C:\\Korvane\\Data", "SET GAMEDIR=C:\\Korvane\\Data\\data"},
        {"/games/korvane/data", "/games/korvane", "SET GAMEDIR=/games/korvane\\data"},
        {"/games/korvane/data/", "/games/korvane/data", "SET GAMEDIR=/games/korvane/data\\data"},
        {"/games/metadata/k", "/games/metadata/k", "SET GAMEDIR=/games/metadata/k\\data"},
    };
    // The rows fit one reading: a separator followed by lowercase "data" anywhere makes the path
    // lose its last part. So D:\database\Korvane becomes D:\database, while Data and metadata
    // leave the path whole.
    for (const Case& c : cases) {
        EXPECT_EQ(GameRootOf(c.gameDir), c.gameRoot) << c.gameDir;
        CompileSettings s = ExampleSettings();
        s.GameDir = c.gameDir;
        EXPECT_EQ(LineStartingWith(ScriptText(BuildSetupScript(s)), "SET GAMEDIR"), c.gameDirLine) << c.gameDir;
    }
}

TEST(SetupScript, AMapsFolderWithABlankReachesFilescanAsOneWord) {
    CompileSettings s = ExampleSettings();
    s.MapsDir = "C:\\My Maps";
    const std::string script = ScriptText(BuildSetupScript(s));
    // Inside the -r argument the backslash is doubled as well as the word quoted: the script line
    // holds C:\\My Maps.
    EXPECT_EQ(LineStartingWith(script, "files\\filescan -f settings.prj"),
              "files\\filescan -f settings.prj -s MAPDIR -r \"C:\\\\My Maps\" -o settings.prj -fWrite > nul");
    // Joining both lookups makes the test fail if an unquoted SET KVMAPS line appears beside the
    // quoted one.
    EXPECT_EQ(LineStartingWith(script, "SET KVMAPS") + LineStartingWith(script, "SET \"KVMAPS"),
              "SET \"KVMAPS=C:\\My Maps\"");
    // Text that is only echoed stays unquoted, blank included.
    EXPECT_EQ(LineStartingWith(script, "echo copy e3m1a.map"), "echo copy e3m1a.map C:\\My Maps\\example");
    EXPECT_EQ(LineStartingWith(script, "mkdir \"%KVMAPS%"), "mkdir \"%KVMAPS%\\example\"");
    // The game folder needs no protection and keeps the plain forms.
    EXPECT_EQ(LineStartingWith(script, "copy files\\kv_ents.def"), "copy files\\kv_ents.def %DLLSDIR%");
}

}  // namespace
}  // namespace kvwexel
