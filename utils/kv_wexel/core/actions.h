// The four actions of the main window's buttons, on the committed record.
#pragma once

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/user_interface.h"

namespace kvwexel {

enum class ActionOutcome {
    NothingToDo,  // the field the action needs is empty (or too short)
    Refused,      // a message told the user why nothing was started
    Started,      // the script was written and handed over (or the folder opened)
};

// "Start!": writes kvwexel_map.bat into the map file's folder and runs it there.
ActionOutcome RunMapCompile(const CompileSettings& settings, UserInterface& ui);

// "Make WALs!": checks the texture set, writes kvwexel_tex.bat into the map
// folder and runs it there.
ActionOutcome RunTextureSet(const CompileSettings& settings, UserInterface& ui);

// "Open in Explorer": prepares the gfx folder and opens it (or the map folder).
ActionOutcome OpenTextureFolder(const CompileSettings& settings, UserInterface& ui);

// "Configure and Copy Files": writes kvwexel_dir.bat into the tool folder and
// runs it there.
ActionOutcome RunSetup(const CompileSettings& settings, UserInterface& ui);

// The enabling rules of the main window's action buttons.
bool CanStartCompile(const std::string& mapFileText);
bool CanBuildTextureSet(const std::string& mapFolderText);
bool CanRunSetup(const std::string& gameDirText, const std::string& mapsDirText);

}  // namespace kvwexel
