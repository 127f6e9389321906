#include "kv_wexel/core/actions.h"

#include <optional>

#include "kv_wexel/core/map_script.h"
#include "kv_wexel/core/script_encoding.h"
#include "kv_wexel/core/script_file.h"
#include "kv_wexel/core/script_words.h"
#include "kv_wexel/core/setup_script.h"
#include "kv_wexel/core/texture_checks.h"
#include "kv_wexel/core/texture_script.h"

namespace kvwexel {

namespace {

// The script's bytes in the system's code page, or nothing after a message
// saying why it cannot be written. Nothing is on disk yet either way.
std::optional<std::string> BuildScript(UserInterface& ui, const std::string& scriptPath,
                                       const Result<std::string>& built) {
    if (!built) {
        ui.ShowMessage("Error", built.Why(), MessageIcon::Error);
        return std::nullopt;
    }
    // The paths were checked one by one; this is the whole text's turn.
    const ScriptEncoding encoding = SystemScriptEncoding();
    std::optional<std::string> bytes = encoding.encode(*built);
    if (!bytes) {
        ui.ShowMessage("Error",
                       "The batch file " + scriptPath + " would hold a character that " + encoding.name +
                           " cannot hold.\nPlease rename the folder or file.",
                       MessageIcon::Error);
        return std::nullopt;
    }
    if (!ScriptFitsLimit(ui, scriptPath, *bytes)) return std::nullopt;
    return bytes;
}

}  // namespace

ActionOutcome RunMapCompile(const CompileSettings& settings, UserInterface& ui) {
    if (!CanStartCompile(settings.MapFile)) return ActionOutcome::NothingToDo;
    const std::string scriptPath = MapScriptPath(settings.MapFile);
    const auto text = BuildScript(ui, scriptPath, BuildMapCompileScript(settings));
    if (!text || !WriteScriptFile(ui, scriptPath, *text)) return ActionOutcome::Refused;
    ui.RunScript(scriptPath, MapFolderOf(settings.MapFile));
    return ActionOutcome::Started;
}

ActionOutcome RunTextureSet(const CompileSettings& settings, UserInterface& ui) {
    if (!CanBuildTextureSet(settings.MapFolder)) return ActionOutcome::NothingToDo;
    // The text depends on the settings alone: a path no script can carry is
    // refused before the checks touch the disk.
    const std::string scriptPath = TextureScriptPath(settings.MapFolder);
    const auto text = BuildScript(ui, scriptPath, BuildTextureScript(settings));
    if (!text) return ActionOutcome::Refused;
    if (!CheckTextureSet(ui, settings.ToolDir, settings.MapFolder)) return ActionOutcome::Refused;
    if (!WriteScriptFile(ui, scriptPath, *text)) return ActionOutcome::Refused;
    ui.RunScript(scriptPath, settings.MapFolder);
    return ActionOutcome::Started;
}

ActionOutcome OpenTextureFolder(const CompileSettings& settings, UserInterface& ui) {
    if (!CanBuildTextureSet(settings.MapFolder)) return ActionOutcome::NothingToDo;
    switch (PrepareTextureFolder(ui, settings.MapFolder, settings.ToolDir)) {
    case TextureFolderState::ClipMissing:
    case TextureFolderState::TextureFolderReady:
        ui.OpenFolder(GfxFolderOf(settings.MapFolder));
        return ActionOutcome::Started;
    case TextureFolderState::GfxNotCreated:
        ui.OpenFolder(settings.MapFolder);
        return ActionOutcome::Started;
    case TextureFolderState::MapFolderMissing:
        break;
    }
    return ActionOutcome::Refused;
}

ActionOutcome RunSetup(const CompileSettings& settings, UserInterface& ui) {
    if (!CanRunSetup(settings.GameDir, settings.MapsDir)) return ActionOutcome::NothingToDo;
    const std::string scriptPath = SetupScriptPath(settings.ToolDir);
    const auto text = BuildScript(ui, scriptPath, BuildSetupScript(settings));
    if (!text || !WriteScriptFile(ui, scriptPath, *text)) return ActionOutcome::Refused;
    ui.RunScript(scriptPath, settings.ToolDir);
    return ActionOutcome::Started;
}

bool CanStartCompile(const std::string& mapFileText) { return !mapFileText.empty(); }

bool CanBuildTextureSet(const std::string& mapFolderText) { return !mapFolderText.empty(); }

bool CanRunSetup(const std::string& gameDirText, const std::string& mapsDirText) {
    return gameDirText.size() >= 4 && mapsDirText.size() >= 4;
}

}  // namespace kvwexel
