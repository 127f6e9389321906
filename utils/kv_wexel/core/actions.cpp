/*
 * Keeps the table of actions and runs those of the window. Lookups by action or by word read the
 * table, and RunAction asks the entry's missing check before it picks the function for the action.
 * The script actions build and encode the whole text in memory first, then do their checks or
 * preparations on disk, and end in WriteAndRun, which writes the file and hands it to the user
 * interface. Failures go back as an Outcome, and those of building or writing a script are shown
 * as well.
 */
#include "kv_wexel/core/actions.h"

#include "kv_wexel/core/map_script.h"
#include "kv_wexel/core/script_encoding.h"
#include "kv_wexel/core/script_file.h"
#include "kv_wexel/core/setup_checks.h"
#include "kv_wexel/core/setup_script.h"
#include "kv_wexel/core/texture_checks.h"
#include "kv_wexel/core/texture_script.h"

namespace kvwexel {

namespace {

// An empty answer means nothing is missing. Only the text of the setting is tested, not whether
// the file exists.
std::string NoMapFile(const CompileSettings& settings) {
    if (!settings.MapFile.empty()) return "";
    return "no map file: give one (kv_wexel compile MAPFILE) or --set MapFile=...";
}

// The table's function pointer takes the settings alone, so the action comes in as a template
// argument; the message can then name make-wals or open-gfx.
template <Action kAction>
std::string NoMapFolder(const CompileSettings& settings) {
    if (!settings.MapFolder.empty()) return "";
    return std::string("no map folder: give one (kv_wexel ") + EntryOf(kAction).word +
           " FOLDER) or --set MapFolder=...";
}

std::string NoSetupFolders(const CompileSettings& settings) {
    // Both must pass, and size() counts bytes: "C:\q" has 4 and is enough, "C:\" has 3 and is not.
    if (settings.GameDir.size() >= 4 && settings.MapsDir.size() >= 4) return "";
    return "setup needs GameDir and MapsDir, each at least 4 characters long (now GameDir=\"" + settings.GameDir +
           "\", MapsDir=\"" + settings.MapsDir + "\")";
}

std::string NothingMissing(const CompileSettings&) { return ""; }

// The order here is the order of the usage. A row gives both target and targetField or neither,
// and its missing check is called without a null test. A new Action needs a row, or EntryOf
// answers with the first one.
const ActionEntry kActions[] = {
    {Action::Compile, "compile", "MAPFILE", "MapFile",
     "\"Start!\": write kvwexel_map.bat into the map's folder and run it", NoMapFile},
    {Action::MakeWals, "make-wals", "FOLDER", "MapFolder",
     "\"Make WALs!\": check the texture set, write kvwexel_tex.bat, run it", NoMapFolder<Action::MakeWals>},
    {Action::OpenGfx, "open-gfx", "FOLDER", "MapFolder",
     "\"Open in Explorer\": prepare gfx and open it in the file manager", NoMapFolder<Action::OpenGfx>},
    {Action::Setup, "setup", nullptr, nullptr,
     "\"Configure and Copy Files\": write kvwexel_dir.bat into the tool folder, run it", NoSetupFolders},
    {Action::Settings, "settings", nullptr, nullptr, "print the stored settings, one NAME=VALUE a line, in store order",
     NothingMissing},
};

// The script's bytes in the encoding of the scripts the user interface
// runs, or why it cannot be written. Nothing is on disk yet either way.
Result<std::string> ScriptBytes(const std::string& scriptPath, const Result<std::string>& built,
                                const ScriptEncoding& encoding) {
    if (!built) return built.Error();
    // The paths were checked one by one; this is the whole text's turn.
    std::optional<std::string> bytes = encoding.encode(*built);
    if (!bytes) {
        return Result<std::string>::Fail("The batch file " + scriptPath + " would hold a character that " +
                                         encoding.name + " cannot hold.\nPlease rename the folder or file.");
    }
    // Measured on the encoded bytes, because a character can take a different number of bytes
    // there than in the built text.
    if (Outcome fits = CheckScriptLength(scriptPath, *bytes); !fits) return fits.Error();
    return *bytes;
}

// Writes a script and hands it over to be run in its folder; an error box
// says why when it cannot be written.
Outcome WriteAndRun(UserInterface& ui, const std::string& scriptPath, const Result<std::string>& bytes,
                    const std::string& workingFolder) {
    // Taking the Result rather than the text lets a failed build and a failed write share one
    // error box, so Compile can pass its bytes on unchecked.
    Outcome written = bytes ? WriteScriptFile(scriptPath, *bytes) : bytes.AsOutcome();
    if (!written) {
        ui.ShowMessage("Error", written.Why(), MessageIcon::Error);
        return written;
    }
    // Success means handed over, not that the script succeeded; RunScript returns nothing, and the
    // user interface keeps what became of it.
    ui.RunScript(scriptPath, workingFolder);
    return Outcome::Success();
}

Outcome Compile(const CompileSettings& settings, UserInterface& ui) {
    const std::string scriptPath = MapScriptPath(settings.MapFile);
    // Fetched once and used for both building and encoding, so that the two agree on what the
    // script can hold.
    const ScriptEncoding encoding = ui.ScriptsEncoding();
    return WriteAndRun(ui, scriptPath, ScriptBytes(scriptPath, BuildMapCompileScript(settings, encoding), encoding),
                       MapFolderOf(settings.MapFile));
}

Outcome MakeWals(const CompileSettings& settings, UserInterface& ui) {
    // The text depends on the settings alone: a path no script can carry is
    // refused before the checks touch the disk.
    const std::string scriptPath = TextureScriptPath(settings.MapFolder);
    const ScriptEncoding encoding = ui.ScriptsEncoding();
    const Result<std::string> bytes = ScriptBytes(scriptPath, BuildTextureScript(settings, encoding), encoding);
    // Shown here because WriteAndRun, which would show it otherwise, is not reached.
    if (!bytes) {
        ui.ShowMessage("Error", bytes.Why(), MessageIcon::Error);
        return bytes.AsOutcome();
    }
    // The checks get the user interface for their own messages; the text returned below goes to
    // the caller only.
    if (!CheckTextureSet(ui, settings.ToolDir, settings.MapFolder)) {
        return Outcome::Fail("the texture set in " + settings.MapFolder + " was not ready");
    }
    return WriteAndRun(ui, scriptPath, bytes, settings.MapFolder);
}

Outcome OpenGfx(const CompileSettings& settings, UserInterface& ui) {
    // A missing clip does not keep gfx from being opened. When gfx could not be created, the map
    // folder is opened in its place, and that counts as success too. Without a map folder there is
    // nothing to open.
    switch (PrepareTextureFolder(ui, settings.MapFolder, settings.ToolDir)) {
        case TextureFolderState::ClipMissing:
        case TextureFolderState::TextureFolderReady:
            ui.OpenFolder(GfxFolderOf(settings.MapFolder));
            return Outcome::Success();
        case TextureFolderState::GfxNotCreated:
            ui.OpenFolder(settings.MapFolder);
            return Outcome::Success();
        case TextureFolderState::MapFolderMissing:
            break;
    }
    return Outcome::Fail("the map folder " + settings.MapFolder + " could not be opened");
}

Outcome Setup(const CompileSettings& settings, UserInterface& ui) {
    const std::string scriptPath = SetupScriptPath(settings.ToolDir);
    const ScriptEncoding encoding = ui.ScriptsEncoding();
    const Result<std::string> bytes = ScriptBytes(scriptPath, BuildSetupScript(settings, encoding), encoding);
    // Nothing is made for a script that cannot be written.
    Outcome ready = bytes ? PrepareSetup(settings) : bytes.AsOutcome();
    // One box serves an unusable script and a failed preparation. Past this point the bytes are
    // good, so WriteAndRun can only fail at writing.
    if (!ready) {
        ui.ShowMessage("Error", ready.Why(), MessageIcon::Error);
        return ready;
    }
    return WriteAndRun(ui, scriptPath, bytes, settings.ToolDir);
}

}  // namespace

std::span<const ActionEntry> Actions() { return kActions; }

const ActionEntry& EntryOf(Action action) {
    for (const ActionEntry& entry : kActions) {
        if (entry.action == action) return entry;
    }
    // Not reached while each Action has a row; it gives the reference something valid to refer to.
    return kActions[0];
}

// The match is exact, letter case included: "setup" is found, "Setup" is not.
std::optional<Action> ActionOfWord(std::string_view word) {
    for (const ActionEntry& entry : kActions) {
        if (word == entry.word) return entry.action;
    }
    return std::nullopt;
}

bool CanRun(Action action, const CompileSettings& settings) { return EntryOf(action).missing(settings).empty(); }

Outcome RunAction(Action action, const CompileSettings& settings, UserInterface& ui) {
    // Tested again for callers that did not ask CanRun first. The reason is returned without a
    // message box.
    if (std::string missing = EntryOf(action).missing(settings); !missing.empty()) return Outcome::Fail(missing);
    switch (action) {
        case Action::Compile:
            return Compile(settings, ui);
        case Action::MakeWals:
            return MakeWals(settings, ui);
        case Action::OpenGfx:
            return OpenGfx(settings, ui);
        case Action::Setup:
            return Setup(settings, ui);
        case Action::Settings:
            break;
    }
    // Settings lands here: its check finds nothing missing, but printing needs a console and is
    // done by the command line.
    return Outcome::Fail(std::string(EntryOf(action).word) + " is no action of the window");
}

}  // namespace kvwexel
