// What kv_wexel does, as one table: the four actions of the main window's
// buttons, which the command line runs by their words too, and the command
// line's listing of the settings. Each action's word, help line, target and
// what it needs of the record are written here once.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"
#include "kv_wexel/core/user_interface.h"

namespace kvwexel {

enum class Action {
    Compile,   // "Start!"
    MakeWals,  // "Make WALs!"
    OpenGfx,   // "Open in Explorer"
    Setup,     // "Configure and Copy Files"
    Settings,  // the command line's listing of the settings
};

struct ActionEntry {
    Action action;
    const char* word;         // on the command line
    const char* target;       // the word after it ("MAPFILE", "FOLDER"), or nullptr
    const char* targetField;  // the setting the target gives ("MapFile", "MapFolder"), or nullptr
    const char* help;         // its line in the usage, after the word and the target
    // What the action needs of the record: empty when it can run, else what
    // is missing, as the command line says it.
    std::string (*missing)(const CompileSettings& settings);
};

// Every action, in the order of the usage.
std::span<const ActionEntry> Actions();
const ActionEntry& EntryOf(Action action);
// The action a command-line word names; nothing for any other word.
std::optional<Action> ActionOfWord(std::string_view word);

// Whether the record holds what the action needs. The main window's enabling
// rules: "Start!" needs a map file, "Make WALs!" and "Open in Explorer" a map
// folder, "Configure and Copy Files" a game path and a maps path of at least
// 4 characters each.
bool CanRun(Action action, const CompileSettings& settings);

// Runs one of the four window actions on the committed record: "Start!"
// writes kvwexel_map.bat into the map file's folder and runs it there; "Make
// WALs!" checks the texture set, writes kvwexel_tex.bat into the map folder
// and runs it there; "Open in Explorer" prepares the gfx folder and opens it
// (or the map folder); "Configure and Copy Files" writes kvwexel_dir.bat into
// the tool folder and runs it there. Success when the script was handed over
// (or the folder opened). A failure when it did not start: what it needs is
// missing (the failure says what; nothing is shown, as the window's button
// is disabled then), or a message box has told the user why.
Outcome RunAction(Action action, const CompileSettings& settings, UserInterface& ui);

}  // namespace kvwexel
