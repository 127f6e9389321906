/*
 * Builds the setup batch file as text from the game, maps and tool folders. BuildSetupScript first
 * refuses paths a script cannot carry, then joins the announcement, the filescan commands, the SET
 * lines and the copy commands. The copy commands refer to the variables by name, so the SET lines
 * must come before them. The filescan commands use literal paths with doubled backslashes instead.
 * Writing the text to disk is left to the caller.
 */
#include "kv_wexel/core/setup_script.h"

#include "kv_wexel/core/script_words.h"
#include "sys/path_text.h"

namespace kvwexel {

namespace {

// Each "data" is tried until one follows a separator. In "C:\mydata\data" the first hit follows a
// "y" and is skipped, and the second follows a backslash and counts.
bool HoldsDataFolder(const std::string& gameDir) {
    for (std::size_t at = gameDir.find("data"); at != std::string::npos; at = gameDir.find("data", at + 1)) {
        if (at > 0 && sys::IsPathSeparator(gameDir[at - 1], sys::SystemPathRule())) return true;
    }
    return false;
}

// A variable the script has set to a path: referred to as %NAME% where the
// interpreter expands it, and as the literal path in echo lines when the
// expansion would be taken apart there.
struct PathVariable {
    std::string name;
    std::string value;

    // %NAME% + rest as one command word.
    std::string Word(const std::string& rest) const {
        const std::string word = "%" + name + "%" + rest;
        // The test looks at the expanded text, because the interpreter splits the line after
        // putting the value in: the name alone would not show a space in the folder.
        return NeedsProtection(value + rest) ? "\"" + word + "\"" : word;
    }
    std::string Echoed(const std::string& rest) const {
        // echo prints quotes as they are, so a value that needs protection is written out as
        // escaped text rather than quoted.
        return NeedsProtection(value + rest) ? EchoText(value + rest) : "%" + name + "%" + rest;
    }
};

// The two commands must stay in this order. The first makes the output from the template with
// KVDIR, and the second reads that output again and writes it in place with MAPDIR. The program
// and file names are relative, so the script has to run in the tool folder.
std::string FilescanPair(const std::string& templateFile, const std::string& output, const std::string& gameRootWord,
                         const std::string& mapsWord) {
    return "files\\filescan -f " + templateFile + " -s KVDIR -r " + gameRootWord + " -o " + output +
           " -fWrite > nul\r\n" + "files\\filescan -f " + output + " -s MAPDIR -r " + mapsWord + " -o " + output +
           " -fWrite > nul\r\n";
}

std::string FilescanBlock(const std::string& gameRoot, const std::string& mapsDir) {
    // Doubling comes before CommandWord, so any quoting is decided on the final text: C:\game goes
    // in as C:\\game.
    const std::string rootWord = CommandWord(DoubleBackslashes(gameRoot));
    const std::string mapsWord = CommandWord(DoubleBackslashes(mapsDir));
    return FilescanPair("files\\settings.prj", "settings.prj", rootWord, mapsWord) + "\r\n" +
           FilescanPair("files\\gamedir.bat", "gamedir.bat", rootWord, mapsWord) + "\r\n" +
           FilescanPair("files\\makewal.bat", "makewal.bat", rootWord, mapsWord) + "\r\n";
}

// No line here makes the dlls folder; PrepareSetup has to have done so before the script runs.
std::string CopyBlock(const PathVariable& gameDir, const PathVariable& dllsDir, const PathVariable& maps) {
    const std::string protex = "\\textures\\protex";
    std::string text = "echo copy kv_ents.def " + dllsDir.Echoed("") + "\r\n";
    text += "copy files\\kv_ents.def " + dllsDir.Word("") + "\r\n\r\n";
    text += "echo copy region.wal " + gameDir.Echoed(protex) + "\r\n";
    text += "echo copy caulk.wal " + gameDir.Echoed(protex) + "\r\n";
    text += "mkdir " + gameDir.Word("\\textures") + "\r\n";
    text += "mkdir " + gameDir.Word(protex) + "\r\n";
    text += "copy files\\region.wal " + gameDir.Word(protex) + "\r\n";
    text += "copy files\\caulk.wal " + gameDir.Word(protex) + "\r\n\r\n";
    // These names also stand in SetupFiles, which is what gets checked beforehand. A map added
    // here must be added there too.
    const char* const examples[] = {"example.map", "e3m1a.map", "e3m1b.map", "e3m1c.map"};
    for (const char* map : examples) text += "echo copy " + std::string(map) + " " + maps.Echoed("\\example") + "\r\n";
    text += "mkdir " + maps.Word("\\example") + "\r\n";
    for (const char* map : examples) text += "copy files\\" + std::string(map) + " " + maps.Word("\\example") + "\r\n";
    return text + "\r\n";
}

}  // namespace

// "C:\game\data" becomes "C:\game", while "C:\game" stays as it is. Callers append "\data" or
// "\dlls" to the result.
std::string GameRootOf(const std::string& gameDir) {
    return HoldsDataFolder(gameDir) ? sys::BeforeLastSeparator(gameDir, sys::SystemPathRule()) : gameDir;
}

std::string DoubleBackslashes(const std::string& text) { return DoubleEvery(text, '\\'); }

std::string SetupScriptPath(const std::string& toolDir) { return toolDir + "\\kvwexel_dir.bat"; }

Result<std::string> BuildSetupScript(const CompileSettings& settings, const ScriptEncoding& encoding) {
    // The encoding serves this check alone. The returned text keeps the paths' own characters and
    // still has to be converted when it is written.
    Outcome carriable = CheckCarriable({settings.GameDir, settings.MapsDir, settings.ToolDir}, encoding);
    if (!carriable) return Result<std::string>::Fail(carriable.Why());
    const std::string gameRoot = GameRootOf(settings.GameDir);
    const PathVariable gameDir{"GAMEDIR", gameRoot + "\\data"};
    const PathVariable dllsDir{"DLLSDIR", gameRoot + "\\dlls"};
    const PathVariable maps{"KVMAPS", settings.MapsDir};

    std::string text = "@echo off\r\necho.\r\n";
    text += "echo Setting Quarnedit's Korvane Game directory to " + EchoText(DoubleBackslashes(gameRoot)) +
            " and your MapDev directory to " + EchoText(DoubleBackslashes(settings.MapsDir)) + "...\r\n";
    text += "echo.\r\n\r\n";
    text += FilescanBlock(gameRoot, settings.MapsDir);
    text += SetLine("SET", gameDir.name, gameDir.value);
    text += SetLine("SET", dllsDir.name, dllsDir.value);
    text += SetLine("SET", maps.name, maps.value);
    text += "\r\n";
    text += CopyBlock(gameDir, dllsDir, maps);
    // pause keeps the console open until a key is pressed, so the messages can be read.
    return text + "echo Done.\r\necho.\r\npause\r\n";
}

}  // namespace kvwexel
