// The start of the window: the application, the main window run modally on
// the settings file, the record saved by OK.
#pragma once

#include <functional>

#include "kv_wexel/core/outcome.h"
#include "kv_wexel/core/run_arguments.h"

namespace kvwexel {

class MainWindow;
struct CompileSettings;

// Runs the window modally; OK saves the record and closes it only when the
// save succeeded. The dialog's result.
int RunMainWindow(MainWindow& window, const std::function<Outcome(const CompileSettings&)>& save);

// The whole program with a window, on the settings file and with the --set
// assignments of the command line; its exit status.
int RunKvWexelWindow(const RunArguments& arguments);

}  // namespace kvwexel
