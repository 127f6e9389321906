// The start of kv_wexel's window, the same for the Qt and the Win32 view:
// the working folder becomes the tool folder, the --set assignments are
// tried, the run's store is opened and the record loaded from it, the main
// window runs on that record, and OK saves it through the same store.
#pragma once

#include <functional>
#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"
#include "kv_wexel/core/run_arguments.h"

namespace kvwexel {

// What a view does for the start.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A problem found before the window opens, in an error box of its own.
    virtual void ShowStartError(const std::string& text) = 0;

    // Runs the main window modally on the loaded record; save keeps the
    // committed record when OK is pressed (the window stays open, after an
    // error box, when it fails).
    virtual void RunMainWindow(const CompileSettings& loaded, std::function<Outcome(const CompileSettings&)> save) = 0;
};

// The whole program with a window; its exit status: 1 when the working
// folder is too long for the tool folder, 2 when a --set assignment is
// refused (both checked before the window opens, as a refused assignment
// could no longer stop it then), else 0.
int RunWindow(const RunArguments& arguments, WindowSystem& system);

// The window's program, each view's own: sets up its toolkit and calls
// RunWindow with its WindowSystem.
int RunKvWexelWindow(const RunArguments& arguments);

}  // namespace kvwexel
