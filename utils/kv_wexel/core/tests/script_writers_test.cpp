// What the three script writers share: a path with blanks and special
// characters stays one word, and a path no script can carry is refused,
// whichever field holds it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "expected_files.h"
#include "kv_wexel/core/map_script.h"
#include "kv_wexel/core/setup_script.h"
#include "kv_wexel/core/texture_script.h"
#include "sys/path_text.h"

namespace kvwexel {
namespace {

using kvwexel_test::ExpectMatchesFile;
using kvwexel_test::ScriptText;
using Field = std::string CompileSettings::*;

// Paths with blanks, '&', '%' and parentheses: each must reach its command
// as one word.
struct SpecialPaths {
    // The empty defaults let a table entry name only the paths it needs.
    std::string mapFile = "", mapFolder = "", gameDir = "", modDir = "", mapsDir = "", toolDir = "";

    // Copies all six paths, so a path left out of the table reaches the writer as an empty string.
    // Options that are not paths keep their defaults.
    CompileSettings Settings() const {
        CompileSettings s;
        s.MapFile = mapFile;
        s.MapFolder = mapFolder;
        s.GameDir = gameDir;
        s.ModDir = modDir;
        s.MapsDir = mapsDir;
        s.ToolDir = toolDir;
        return s;
    }
};

// Lets the tests below treat the three script writers alike. A writer added to kWriters goes
// through both tests without further code.
struct Writer {
    const char* name;
    // Gets the full settings record, although a writer carries only the fields named in paths.
    std::function<Result<std::string>(const CompileSettings&)> build;
    std::vector<Field> paths;  // every path the script carries
    SpecialPaths special;
    std::string specialPathsFile;  // the expected/ file of the special paths
};

// The paths list decides which fields the refusal test fills with bad text, so a field missing
// there goes untested for that writer. The designated initializers must keep the order in which
// SpecialPaths declares its members.
const Writer kWriters[] = {
    {"map",
     [](const CompileSettings& s) { return BuildMapCompileScript(s); },
     {&CompileSettings::MapFile, &CompileSettings::GameDir, &CompileSettings::ModDir, &CompileSettings::ToolDir},
     {.mapFile = "/home/u/my maps & more/100% done/level one.map",
      .gameDir = "/games/Korvane (x)/data",
      .modDir = "/mods/my mod",
      .toolDir = "/opt/kv tools"},
     "map_special_paths.bat"},
    {"texture",
     [](const CompileSettings& s) { return BuildTextureScript(s); },
     {&CompileSettings::MapFolder, &CompileSettings::GameDir, &CompileSettings::ModDir, &CompileSettings::ToolDir},
     {.mapFolder = "/home/u/maps & more/set (1)", .gameDir = "/games/k 100%/data", .toolDir = "/opt/kv tools"},
     "texture_special_paths.bat"},
    {"setup",
     [](const CompileSettings& s) { return BuildSetupScript(s); },
     {&CompileSettings::GameDir, &CompileSettings::MapsDir, &CompileSettings::ToolDir},
     {.gameDir = "/work/k/my game & 100%/data", .mapsDir = "/work/k/maps (mine)", .toolDir = "/work/k"},
     "setup_special_paths.bat"},
};

// These paths can all be carried, so once a test replaces one field, that field is the only reason
// for a refusal. ModDir is left at its default.
CompileSettings PlainPaths() {
    CompileSettings s;
    s.MapFile = "C:\\KVtools\\kvmapdev\\mymapset\\mymap.map";
    s.MapFolder = "C:\\KVtools\\kvmapdev\\mymapset";
    s.GameDir = "C:\\Korvane\\data";
    s.MapsDir = "C:\\KVtools\\kvmapdev";
    s.ToolDir = "C:\\KVtools";
    return s;
}

TEST(ScriptWriters, PathsWithBlanksAndSpecialCharactersStayOneWord) {
    if (sys::SystemPathRule() != sys::PathRule::Linux)
        GTEST_SKIP() << "Linux paths: only the Linux user-path rule cuts at '/'";
    // The trace names the writer, since the comparison with the expected file is one shared
    // statement.
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        ExpectMatchesFile(writer.specialPathsFile, ScriptText(writer.build(writer.special.Settings())));
    }
}

TEST(ScriptWriters, RefuseAQuoteOrControlCharacterInAnyPathTheyCarry) {
    for (const Writer& writer : kWriters) {
        // One field is spoilt at a time, starting from fresh plain paths, which shows that the
        // writer checks this very field and not just some other.
        for (Field field : writer.paths) {
            // Both texts have a folder and an extension, so in MapFile they are not refused for
            // lacking either, and the message about the character is the one to expect.
            for (std::string path : {"C:\\say \"hi\"\\x.map", "C:\\a\nb.map"}) {
                CompileSettings s = PlainPaths();
                s.*field = path;
                // The message replaces a control character with '?', so the line feed in
                // "C:\a<LF>b.map" is shown as "C:\a?b.map". A double quote is printed unchanged.
                std::string shown = path == "C:\\a\nb.map" ? "C:\\a?b.map" : path;
                EXPECT_EQ(ScriptText(writer.build(s)),
                          "refused: The path\n" + shown +
                              "\nholds a double quote or a control character,\n"
                              "which a batch file cannot carry safely.\nPlease rename the folder or file.")
                    << writer.name;
            }
        }
    }
}

}  // namespace
}  // namespace kvwexel
