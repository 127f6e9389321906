/*
 * Turns parsed arguments into one action and an exit status. KvWexelCommandLine checks the
 * arguments and the working folder, opens the store, lets SettingsOfRun layer the settings of the
 * run, passes them to Perform and, when asked, saves them afterwards. Perform prints the listing
 * itself and gives the other actions to RunAction with a ConsoleUserInterface, whose Status
 * becomes the result. Fail and UsageError write to the error stream and return 1 and 2, which
 * callers pass on as exit statuses.
 */
#include "kv_wexel/command_line.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "kv_wexel/console_user_interface.h"
#include "kv_wexel/core/actions.h"
#include "kv_wexel/core/setting_values.h"
#include "kv_wexel/platform/hand_over.h"
#include "kv_wexel/platform/run_store.h"
#include "sys/fs.h"
#include "sys/path_text.h"

namespace kvwexel {

namespace {

// "  compile [MAPFILE]    \"Start!\": ...", one line an action.
std::string ActionLines() {
    std::string lines;
    for (const ActionEntry& entry : Actions()) {
        std::string call = entry.word;
        if (entry.target) call += std::string(" [") + entry.target + "]";
        // Pads each call to 21 columns so that the help texts line up: "compile [MAPFILE]" has 17
        // characters and gets four spaces. A call of 21 or more still gets one space, so it never
        // runs into its help.
        call.resize(std::max<std::size_t>(call.size() + 1, 21), ' ');
        lines += "  " + call + entry.help + "\n";
    }
    return lines;
}

std::string Usage() {
    const ScriptRunnerHelp runner = CommandLineScriptRunner();
    return "Usage: kv_wexel ACTION [OPTIONS]\n"
           "Performs one action on the stored settings without a window:\n" +
           ActionLines() +
           "Options, before or after the action:\n"
           "  --set NAME=VALUE     override a setting for this run (repeatable; NAME in any\n"
           "                       letter case, booleans 0/1, floats as decimal numbers)\n"
           "  --tool-dir DIR       the tool folder (default: the working folder)\n"
           "  --settings FILE      use this settings file instead of the per-user one (it must\n"
           "                       exist, unless --save makes it)\n"
           "  --write-only         write the script, do not run it\n"
           "  --save               store the settings of this run afterwards\n"
           "  --halt-on-error      " +
           runner.haltOnError +
           "\n"
           "  --help, -h, /?       show this text\n"
           "MAPFILE and FOLDER set MapFile and MapFolder. Scripts run in this terminal through " +
           runner.name +
           ".\n"
           "Exit status: 1 when the action refused to run or the settings could not be read or\n"
           "given, 2 for a usage error, otherwise " +
           runner.name + "'s status (0 with --write-only).\n";
}

// The returned 1 lets a caller end with "return Fail(...)". SettingsOfRun uses it for the printing
// alone and drops the number.
int Fail(const sys::Console& console, const std::string& message) {
    std::fprintf(console.err, "kv_wexel: %s\n", message.c_str());
    return 1;
}

// The usage follows the message on the error stream; with --help the same text goes to the normal
// output.
int UsageError(const sys::Console& console, const std::string& message) {
    std::fprintf(console.err, "kv_wexel: %s\n%s", message.c_str(), Usage().c_str());
    return 2;
}

// A path given on the command line, taken from the working folder when it
// is relative: the scripts run in other folders.
std::string FromWorkingFolder(const std::string& text) {
    return sys::AbsolutePathText(sys::UserPathText(text, sys::SystemPathRule()), sys::CurrentFolder(),
                                 sys::SystemPathRule());
}

// The settings of this run: stored ones, then the tool folder, the --set
// overrides and the action's MAPFILE or FOLDER. Nothing after a message.
std::optional<CompileSettings> SettingsOfRun(const RunArguments& request, RunStore& store,
                                             const sys::Console& console) {
    // A file named on the command line that is not there is most likely a
    // mistyped name; only --save makes one.
    if (request.settingsFile && !request.save && sys::Stat(*request.settingsFile).kind == sys::EntryKind::Missing) {
        Fail(console, "the settings file " + *request.settingsFile + " does not exist; give --save to make it");
        return std::nullopt;
    }
    // Asked before loading and before any script runs, and told whether the run will save, so an
    // unusable store stops the run early.
    if (Outcome usable = store.Check(request.save); !usable) {
        Fail(console, usable.Why());
        return std::nullopt;
    }
    // A warning is printed through Fail, but its 1 is dropped and the run goes on.
    if (std::string warning = store.Warning(); !warning.empty()) Fail(console, "warning: " + warning);
    CompileSettings settings;
    store.Load(settings);
    // ToolDir is not among the persisted fields, so each run gives it anew, after Load and before
    // the assignments are applied.
    settings.ToolDir = request.toolDir ? FromWorkingFolder(*request.toolDir) : sys::CurrentFolder();
    // The absolute path is measured, so a short relative folder can fail below a long working
    // folder; the message quotes the text as it was typed. Without --tool-dir the folder is the
    // working folder, which CheckWorkingFolder has already passed.
    if (request.toolDir && settings.ToolDir.size() > kMaxToolDirLength) {
        Fail(console, "--tool-dir " + *request.toolDir + ": the tool folder is longer than " +
                          std::to_string(kMaxToolDirLength) + " characters");
        return std::nullopt;
    }
    std::vector<std::string> assignments = request.assignments;
    if (request.target) {
        // The target becomes one more assignment, placed after those of --set: with the working
        // folder /w, "compile a.map" adds MapFile=/w/a.map. A target may only come with an action
        // whose entry has a targetField, since a null one cannot become a string.
        assignments.push_back(std::string(EntryOf(*request.action).targetField) + "=" +
                              FromWorkingFolder(*request.target));
    }
    if (Outcome applied = ApplySettings(settings, assignments); !applied) {
        Fail(console, applied.Why());
        return std::nullopt;
    }
    return settings;
}

// Prints the values of this run, --set overrides included, in table order. ToolDir, MapFile and
// MapFolder are not in that table and do not appear.
void PrintSettings(const CompileSettings& settings, std::FILE* out) {
    for (const SettingField& field : PersistedFields()) {
        std::fprintf(out, "%s=%s\n", field.name, FormatSettingValue(settings, field).c_str());
    }
}

// The window's "Start!" writes a script for any map file it is given; a
// command line that names one that is not there is refused instead, as its
// compile could not succeed.
std::string MapFileProblem(const std::string& mapFile) {
    switch (sys::Stat(mapFile).kind) {
        case sys::EntryKind::File:
            return "";
        case sys::EntryKind::Folder:
            return mapFile + " is a folder, not a map file";
        case sys::EntryKind::Missing:
            break;
    }
    return "the map file " + mapFile + " does not exist";
}

// The request must hold an action, as it is dereferenced unchecked. Settings is handled first
// because RunAction refuses it.
int Perform(const RunArguments& request, const CompileSettings& settings, const sys::Console& console) {
    if (*request.action == Action::Settings) {
        PrintSettings(settings, console.out);
        return 0;
    }
    // RunAction makes the same check but only returns the reason, so it is printed here. Coming
    // before the map file test, it also gives an empty MapFile the clearer message.
    if (std::string missing = EntryOf(*request.action).missing(settings); !missing.empty()) {
        return Fail(console, missing);
    }
    if (*request.action == Action::Compile) {
        if (std::string problem = MapFileProblem(settings.MapFile); !problem.empty()) return Fail(console, problem);
    }
    ConsoleUserInterface ui(console, request.writeOnly, request.haltOnError);
    // Only the status is left to give: what the action lacks was ruled out above, and later
    // failures are reported through the user interface.
    if (!RunAction(*request.action, settings, ui)) return 1;
    return ui.Status();
}

}  // namespace

int KvWexelCommandLine(const Result<RunArguments>& arguments, sys::Console& console) {
    if (!arguments) return UsageError(console, arguments.Why());
    const RunArguments& request = *arguments;
    // Answered before the working folder and the store are looked at, so the help works even where
    // an action would be refused.
    if (request.help) {
        std::fputs(Usage().c_str(), console.out);
        return 0;
    }
    if (Outcome folder = CheckWorkingFolder(sys::CurrentFolder()); !folder) return Fail(console, folder.Why());
    std::unique_ptr<RunStore> store = OpenRunStore(request.settingsFile);
    std::optional<CompileSettings> settings = SettingsOfRun(request, *store, console);
    if (!settings) return 1;
    int status = Perform(request, *settings, console);
    // The settings are saved even when the action failed. A failed save turns status 0 into 1 but
    // leaves another status alone: a script's 3 stays 3.
    if (request.save && !store->Save(*settings)) {
        Fail(console, "could not save the settings to " + store->Place());
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace kvwexel
