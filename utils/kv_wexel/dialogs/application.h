// The start of the window: the application, the main window run modally on
// the settings file, the record saved by OK.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kv_wexel/core/outcome.h"

namespace kvwexel {

class MainWindow;
struct CompileSettings;

struct WindowArguments {
    std::optional<std::string> settingsFile;  // instead of the per-user file
    std::vector<std::string> assignments;     // NAME=VALUE, applied after loading
};

// The window's arguments when there are only "--settings FILE" and
// "--set NAME=VALUE" (or none); nothing when they ask the command line.
std::optional<WindowArguments> ParseWindowArguments(const std::vector<std::string>& args);

// Runs the window modally; OK saves the record and closes it only when the
// save succeeded. The dialog's result.
int RunMainWindow(MainWindow& window, const std::function<Outcome(const CompileSettings&)>& save);

// The whole program with a window; its exit status.
int RunKvWexelWindow(const WindowArguments& arguments);

}  // namespace kvwexel
