// kv_wexel's command line read once: the action with its options, or the
// two options that open the window on other settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kv_wexel/core/actions.h"
#include "kv_wexel/core/outcome.h"

namespace kvwexel {

struct RunArguments {
    std::optional<Action> action;       // nothing: the window (or --help)
    std::optional<std::string> target;  // MAPFILE or FOLDER
    std::vector<std::string> assignments;
    std::optional<std::string> toolDir;
    std::optional<std::string> settingsFile;
    bool writeOnly = false;
    bool save = false;
    bool haltOnError = false;
    bool help = false;
    // Only "--settings FILE" and "--set NAME=VALUE" were given, if anything.
    bool onlyWindowOptions = true;
};

// The arguments (without the program name), or the usage error that says
// what is wrong. An empty command line, or one of only --settings and --set
// pairs, asks for the window.
Result<RunArguments> ParseRunArguments(const std::vector<std::string>& args);

// Whether the arguments open the window rather than run an action.
bool OpensWindow(const Result<RunArguments>& arguments);

// The folder kv_wexel was started in becomes the tool folder: a failure when
// it is longer than the record holds.
Outcome CheckWorkingFolder(const std::string& folder);

}  // namespace kvwexel
