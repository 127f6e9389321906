/*
 * Runs whole actions against a temporary folder tree and checks what the recording UI was told,
 * which scripts exist afterwards and what they hold. The fixture prepares a tree on which the
 * actions succeed, and the refusal tests spoil one part of it at a time. Expected script text
 * comes from the script builders themselves, so these tests cover the writing, the order of steps
 * and the refusals, not the wording of the scripts. A recorder collects events over its lifetime,
 * so most repeated runs use a new one.
 */
#include "kv_wexel/core/actions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bmp_bytes.h"
#include "expected_files.h"
#include "kv_wexel/core/map_script.h"
#include "kv_wexel/core/setup_checks.h"
#include "kv_wexel/core/setup_script.h"
#include "kv_wexel/core/texture_script.h"
#include "sys/path_text.h"
#include "recording_ui.h"
#include "test_support.h"

namespace kvwexel {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::string>;
using kvwexel_test::ScriptText;

// GoogleTest makes a new fixture object for each test, so files that one test removes or replaces
// don't reach the next. The temporary folder must stay declared above the paths, because their
// initialisers use it and members are initialised in order of declaration.
class Actions : public ::testing::Test {
protected:
    kvtest::TempDir temp;
    kvwexel_test::RecordingUi ui;
    CompileSettings settings;
    // The separator of the system's user-path rule, between the folders of
    // the paths the actions cut.
    std::string sep = sys::SystemPathRule() == sys::PathRule::Windows ? "\\" : "/";
    std::string maps = temp / "maps";
    std::string setFolder = temp / "maps/my set";

    void SetUp() override {
        fs::create_directories(temp / "tools/files");
        // The content of each file is its own name; PrepareSetup asks just that the files exist.
        for (const std::string& file : SetupFiles()) kvtest::WriteFile(temp / ("tools/files/" + file), file);
        // With the .exe extension FilescanFound is content with a file of that name, so no
        // runnable program is needed on any system.
        kvtest::WriteFile(temp / "tools/files/filescan.exe", "MZ");
        fs::create_directories(setFolder + "/gfx");
        // 16 by 16 at 24 bits passes the texture checks without a message. Tests that want advice
        // or a refusal add a second picture.
        kvtest::WriteFile(setFolder + "/gfx/clip.bmp", kvtest::BmpHeadersOnly(16, 16, 24));
        settings.ToolDir = temp / "tools";
        // The game folder is named here but not made, so the setup tests start without a dlls
        // folder.
        settings.GameDir = temp / "game/data";
        settings.MapsDir = maps;
        settings.MapFile = maps + sep + "mymap.map";
        settings.MapFolder = setFolder;
    }
    void ExpectError(const std::string& text) {
        // A failed ASSERT leaves just this helper, which is enough to keep the lines below from
        // indexing an empty list.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Error");
        EXPECT_EQ(ui.messages[0].text, text);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    }
};

TEST_F(Actions, StartWritesTheMapScriptAndRunsItInTheMapFolder) {
    EXPECT_TRUE(RunAction(Action::Compile, settings, ui));
    // The recorded path has the backslash the action put in, even where "/" separates, while the
    // file itself is read back with a slash.
    EXPECT_EQ(ui.events, Events{"run " + maps + "\\kvwexel_map.bat in " + maps});
    EXPECT_EQ(kvtest::ReadFile(maps + "/kvwexel_map.bat"), ScriptText(BuildMapCompileScript(settings)));
}

TEST_F(Actions, StartRefusals) {
    settings.MapFile.clear();
    // A missing field is reported through the result alone, with no message box. The failed write
    // further down does show one.
    EXPECT_EQ(RunAction(Action::Compile, settings, ui).Why(),
              "no map file: give one (kv_wexel compile MAPFILE) or --set MapFile=...");
    EXPECT_TRUE(ui.events.empty());

    // The division binds tighter than the plus, so the temporary path is formed first and the rest
    // is appended as text. The folder "nowhere" is not made, so the script cannot be opened for
    // writing.
    settings.MapFile = temp / "nowhere" + sep + "mymap.map";
    EXPECT_FALSE(RunAction(Action::Compile, settings, ui));
    ExpectError("Couldn't open batch file " + temp / "nowhere" + "\\kvwexel_map.bat for writing");
    EXPECT_EQ(ui.events, Events{"message Error"});
}

TEST_F(Actions, StartRefusesBeforeWritingAnything) {
    // The old content is a marker: a run that opened the script before refusing would have emptied
    // or replaced it.
    kvtest::WriteFile(maps + "/kvwexel_map.bat", "old");
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*change)(CompileSettings&);
    };
    const Case cases[] = {
        {"no extension", [](CompileSettings& s) { s.MapFile = s.MapsDir + "/mymap"; }},
        {"a quote", [](CompileSettings& s) { s.GameDir = "/games/\"k\""; }},
        {"a control character", [](CompileSettings& s) { s.ToolDir += "\n"; }},
        {"too long", [](CompileSettings& s) { s.ModDir = "/m" + std::string(4000, 'x'); }},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, so its fault does not carry over to the next.
        CompileSettings s = settings;
        c.change(s);
        kvwexel_test::RecordingUi refusing;
        EXPECT_FALSE(RunAction(Action::Compile, s, refusing)) << c.name;
        // The list comparison also shows that nothing was run, and it must hold before the first
        // message is read below.
        ASSERT_EQ(refusing.events, Events{"message Error"}) << c.name;
        EXPECT_EQ(refusing.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(kvtest::ReadFile(maps + "/kvwexel_map.bat"), "old") << c.name;
    }
}

TEST_F(Actions, TheLongestScriptIsWritten) {
    CompileSettings s = settings;
    s.ModDir = "/m";
    // Measures the script with the short mod folder, to learn how much room is left below the
    // limit.
    const std::size_t base = ScriptText(BuildMapCompileScript(s)).size();
    // The mod folder appears four times in the script.
    s.ModDir += std::string((16383 - base) / 4, 'x');
    // The division drops a remainder of 0 to 3, so the length lands between 16380 and 16383. With
    // a base of 1000 the folder grows by 15383 / 4 = 3845 characters, giving 1000 + 4 * 3845 =
    // 16380.
    const std::size_t length = ScriptText(BuildMapCompileScript(s)).size();
    ASSERT_LE(length, 16383u);
    // One more character in the folder would add four to the script and pass the limit, so this
    // really is the longest script that a folder of this kind allows.
    ASSERT_GT(length + 4, 16383u);
    EXPECT_TRUE(RunAction(Action::Compile, s, ui));
    // Two more characters, each appearing four times, add the 8 that the expected message counts.
    s.ModDir += "xx";
    EXPECT_FALSE(RunAction(Action::Compile, s, ui));
    // The successful run above left no message, so the first one belongs to the refusal.
    EXPECT_EQ(ui.messages.at(0).text, "The batch file " + maps + "\\kvwexel_map.bat would be " +
                                          std::to_string(length + 8) +
                                          " characters long;\nat most 16383 are allowed.\nPlease use shorter paths.");
}

TEST_F(Actions, MakeWalsAdvisesThenRunsTheTextureScript) {
    // 48 is not a power of two. The action advises about it and still runs the script, so the
    // message must come before the run event.
    kvtest::WriteFile(setFolder + "/gfx/wide.bmp", kvtest::BmpHeadersOnly(48, 48, 24));
    EXPECT_TRUE(RunAction(Action::MakeWals, settings, ui));
    EXPECT_EQ(ui.events, (Events{"message BMP files with non-power-of-2 dimensions",
                                 "run " + setFolder + "\\kvwexel_tex.bat in " + setFolder}));
    EXPECT_EQ(kvtest::ReadFile(setFolder + "/kvwexel_tex.bat"), ScriptText(BuildTextureScript(settings)));
}

TEST_F(Actions, MakeWalsStopsAtTheChecks) {
    // An 8-bit picture is an error rather than advice: the action ends with the message and writes
    // no script.
    kvtest::WriteFile(setFolder + "/gfx/eight.bmp", kvtest::BmpHeadersOnly(16, 16, 8));
    EXPECT_FALSE(RunAction(Action::MakeWals, settings, ui));
    EXPECT_EQ(ui.events, Events{"message BMP files in wrong format"});
    EXPECT_FALSE(fs::exists(setFolder + "/kvwexel_tex.bat"));

    settings.MapFolder.clear();
    // A new recorder, since the other one already holds the message of the run above.
    kvwexel_test::RecordingUi idle;
    EXPECT_EQ(RunAction(Action::MakeWals, settings, idle).Why(),
              "no map folder: give one (kv_wexel make-wals FOLDER) or --set MapFolder=...");
    EXPECT_TRUE(idle.events.empty());
}

TEST_F(Actions, MakeWalsRefusesAnUnsafePathBeforeTouchingTheDisk) {
    // With gfx gone, an action that prepared the folder before checking the paths would make it
    // again. Its absence at the end shows that the check comes first.
    fs::remove_all(setFolder + "/gfx");
    settings.GameDir = "/games/\"k\"";
    EXPECT_FALSE(RunAction(Action::MakeWals, settings, ui));
    EXPECT_EQ(ui.events, Events{"message Error"});
    EXPECT_FALSE(fs::exists(setFolder + "/gfx"));
}

TEST_F(Actions, OpenInExplorerOpensWhatThePreparationLeft) {
    // The fixture's clip.bmp is in place, so this run gives no message and just opens the folder.
    EXPECT_TRUE(RunAction(Action::OpenGfx, settings, ui));
    EXPECT_EQ(ui.events, Events{"open " + setFolder + "\\gfx"});

    // No clip.bmp anywhere: the message, then gfx all the same.
    fs::remove(setFolder + "/gfx/clip.bmp");
    kvwexel_test::RecordingUi noClip;
    // The missing picture is reported, yet the action still succeeds.
    EXPECT_TRUE(RunAction(Action::OpenGfx, settings, noClip));
    EXPECT_EQ(noClip.events, (Events{"message Error", "open " + setFolder + "\\gfx"}));

    // gfx cannot be made: the map folder itself.
    settings.MapFolder = temp / "a_file";
    // A plain file stands where the map folder should be, so no gfx folder can be made below it.
    kvtest::WriteFile(settings.MapFolder, "");
    kvwexel_test::RecordingUi noGfx;
    EXPECT_TRUE(RunAction(Action::OpenGfx, settings, noGfx));
    EXPECT_EQ(noGfx.events, (Events{"message Error", "open " + settings.MapFolder}));

    // Here not even the map folder exists, so there is nothing to open: the action fails after its
    // message.
    settings.MapFolder = temp / "nowhere";
    kvwexel_test::RecordingUi missing;
    EXPECT_FALSE(RunAction(Action::OpenGfx, settings, missing));
    EXPECT_EQ(missing.events, Events{"message Error"});
}

TEST_F(Actions, SetupWritesIntoTheToolFolderAndRunsThere) {
    EXPECT_TRUE(RunAction(Action::Setup, settings, ui));
    EXPECT_EQ(ui.events, Events{"run " + settings.ToolDir + "\\kvwexel_dir.bat in " + settings.ToolDir});
    EXPECT_EQ(kvtest::ReadFile(settings.ToolDir + "/kvwexel_dir.bat"), ScriptText(BuildSetupScript(settings)));

    fs::remove(settings.ToolDir + "/kvwexel_dir.bat");
    // A folder of the script's own name makes opening it for writing fail without any change of
    // permissions. The script from the first run has to be removed before the folder can take its
    // name.
    fs::create_directory(settings.ToolDir + "/kvwexel_dir.bat");
    kvwexel_test::RecordingUi unwritable;
    EXPECT_FALSE(RunAction(Action::Setup, settings, unwritable));
    EXPECT_EQ(unwritable.messages.at(0).text,
              "Couldn't open batch file " + settings.ToolDir + "\\kvwexel_dir.bat for writing");
}

// A single-byte code page in which "\xC3\xA9" (e acute) is 0x82, as in the
// console code pages 437 and 850, and nothing else above ASCII exists.
ScriptEncoding ConsoleLikeCodePage() {
    // The converter returns the bytes to write, or nullopt when a character has no place in the
    // code page.
    return {"the test's code page", [](std::string_view text) -> std::optional<std::string> {
                std::string bytes;
                for (std::size_t at = 0; at < text.size(); ++at) {
                    // At the last byte substr gives a view of one character, which cannot match,
                    // so nothing is read past the end.
                    if (text.substr(at, 2) == "\xC3\xA9") {
                        bytes += '\x82';
                        // Skips the second byte of the pair, so two bytes of input become one byte
                        // of output.
                        ++at;
                    } else if (static_cast<unsigned char>(text[at]) < 0x80) {
                        // The cast in the test above matters where char is signed: bytes from 0x80
                        // up would be negative there and pass as ASCII.
                        bytes += text[at];
                    } else {
                        return std::nullopt;
                    }
                }
                return bytes;
            }};
}

TEST_F(Actions, EachScriptIsWrittenInTheCodePageOfTheConsoleItRunsIn) {
    ui.encoding = ConsoleLikeCodePage();
    // Besides the accented letter, the name has an apostrophe, blanks, parentheses and an
    // ampersand, which batch lines treat specially.
    settings.GameDir = temp / "Jos\xC3\xA9's game (test) & more" + sep + "data";
    // The expected texts are built here, while GameDir still has the accented name. The later
    // change of GameDir does not alter them.
    const struct {
        Action action;
        std::string script;
        std::string text;
    } cases[] = {
        {Action::Compile, maps + "/kvwexel_map.bat", ScriptText(BuildMapCompileScript(settings))},
        {Action::MakeWals, setFolder + "/kvwexel_tex.bat", ScriptText(BuildTextureScript(settings))},
        {Action::Setup, settings.ToolDir + "/kvwexel_dir.bat", ScriptText(BuildSetupScript(settings))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Makes sure the letter is in the text at all; otherwise the comparison of bytes below
        // would prove nothing about the conversion.
        ASSERT_NE(c.text.find("Jos\xC3\xA9's game"), std::string::npos);
        EXPECT_TRUE(RunAction(c.action, settings, ui));
        // Does the test code page's conversion by hand, turning each two-byte letter into 0x82,
        // and expects the file to match byte for byte.
        std::string bytes = c.text;
        while (bytes.find("\xC3\xA9") != std::string::npos) bytes.replace(bytes.find("\xC3\xA9"), 2, "\x82");
        EXPECT_EQ(kvtest::ReadFile(c.script), bytes);
    }

    // A path the code page cannot hold is refused by name, and nothing is written.
    settings.GameDir = "/games/\xCE\xA9mega";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The first loop left these scripts behind. Without removing them, the check that no file
        // exists could not tell a refusal from an old file.
        fs::remove(c.script);
        kvwexel_test::RecordingUi refusing;
        refusing.encoding = ConsoleLikeCodePage();
        EXPECT_FALSE(RunAction(c.action, settings, refusing));
        ASSERT_EQ(refusing.messages.size(), 1u);
        EXPECT_EQ(refusing.messages[0].text,
                  "The path\n/games/\xCE\xA9mega\nholds a character that the test's code "
                  "page cannot hold,\nso a batch file cannot carry it.\n"
                  "Please rename the folder or file.");
        EXPECT_FALSE(fs::exists(c.script));
    }
}

// The setup refuses to write a script that could not do its work, naming
// the first thing missing or in the way; a missing folder for kv_ents.def
// is made (with the folders above it), the others are the script's to make.
TEST_F(Actions, SetupNeedsItsFilesAndAFolderForEachCopy) {
    const std::string files = settings.ToolDir + "\\files\\";
    const std::string gameRoot = GameRootOf(settings.GameDir);
    // The files settings.prj and e3m1c.map are the first and last of SetupFiles, so the check is
    // tried at both ends of the list. The other cases put a file in the place of a target folder.
    const struct {
        const char* removed;  // from the tool folder's files
        std::string fileAt;   // a file where a copy's folder goes
        std::string message;
    } cases[] = {
        {"filescan.exe", "", files + "filescan not found!\nPlease restore this program to your KVtools folder!"},
        {"settings.prj", "", files + "settings.prj not found!\nPlease restore this file to your KVtools folder!"},
        {"e3m1c.map", "", files + "e3m1c.map not found!\nPlease restore this file to your KVtools folder!"},
        {nullptr, gameRoot + "/dlls",
         gameRoot + "\\dlls is a file, but the setup copies files into a folder of that name!\n"
                    "Please move the file away!"},
        {nullptr, maps + "/example",
         maps + "\\example is a file, but the setup copies files into a folder of that name!\n"
                "Please move the file away!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string removed = c.removed ? temp / ("tools/files/" + std::string(c.removed)) : "";
        // The file is moved aside and put back after the case, so just one thing is wrong at a
        // time.
        if (c.removed) fs::rename(removed, temp / "aside");
        if (!c.fileAt.empty()) {
            // The game folder does not exist yet, so the parent has to be made before a file can
            // stand at its dlls path.
            fs::create_directories(fs::path(c.fileAt).parent_path());
            kvtest::WriteFile(c.fileAt, "");
        }
        kvwexel_test::RecordingUi refused;
        EXPECT_FALSE(RunAction(Action::Setup, settings, refused));
        ASSERT_EQ(refused.messages.size(), 1u);
        EXPECT_EQ(refused.messages[0].text, c.message);
        EXPECT_EQ(refused.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(refused.events == Events{"message Error"});
        EXPECT_FALSE(fs::exists(settings.ToolDir + "/kvwexel_dir.bat"));
        if (c.removed) fs::rename(temp / "aside", removed);
        if (!c.fileAt.empty()) fs::remove(c.fileAt);
    }
    // The refused runs made no dlls folder, and the file that stood in its place was removed with
    // its case.
    EXPECT_FALSE(fs::exists(gameRoot + "/dlls"));

    EXPECT_TRUE(RunAction(Action::Setup, settings, ui));
    EXPECT_TRUE(fs::is_directory(gameRoot + "/dlls"));
    // The recorder notes the run without executing the script, so the folders that the script's
    // mkdir lines would make are still absent.
    EXPECT_FALSE(fs::exists(gameRoot + "/data/textures"));
    EXPECT_FALSE(fs::exists(maps + "/example"));
}

TEST(ActionRules, TheButtonsEnableOnTheirFields) {
    // Rows with the other fields left empty show that an action depends on its own field alone:
    // Compile on MapFile, MakeWals and OpenGfx on MapFolder. Setup wants at least four characters
    // in both directories, so "C:\" with three is refused and "C:\a" with four is just enough.
    const struct {
        Action action;
        const char* mapFile;
        const char* mapFolder;
        const char* gameDir;
        const char* mapsDir;
        bool ready;
    } cases[] = {
        {Action::Compile, "", "f", "C:\\a", "C:\\m", false},
        {Action::Compile, "x", "", "", "", true},
        {Action::MakeWals, "x", "", "C:\\a", "C:\\m", false},
        {Action::MakeWals, "", "x", "", "", true},
        {Action::OpenGfx, "", "x", "", "", true},
        {Action::Setup, "", "", "C:\\", "C:\\maps", false},
        {Action::Setup, "", "", "C:\\a", "", false},
        {Action::Setup, "", "", "C:\\a", "C:\\m", true},
        {Action::Settings, "", "", "", "", true},
    };
    for (const auto& c : cases) {
        CompileSettings s;
        s.MapFile = c.mapFile;
        s.MapFolder = c.mapFolder;
        s.GameDir = c.gameDir;
        s.MapsDir = c.mapsDir;
        // The action's word and the game folder are printed on failure, since the rows have no
        // names.
        EXPECT_EQ(CanRun(c.action, s), c.ready) << EntryOf(c.action).word << " " << c.gameDir;
    }

    CompileSettings s;
    s.GameDir = "C:\\";
    s.MapsDir = "C:\\maps";
    kvwexel_test::RecordingUi ui;
    // Running the action despite the rule is refused too. The reason quotes the present values and
    // comes back in the result, without a message box.
    EXPECT_EQ(RunAction(Action::Setup, s, ui).Why(),
              "setup needs GameDir and MapsDir, each at least 4 characters long (now GameDir=\"C:\\\", "
              "MapsDir=\"C:\\maps\")");
    EXPECT_TRUE(ui.events.empty());
}

}  // namespace
}  // namespace kvwexel
