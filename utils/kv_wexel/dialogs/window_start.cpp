/*
 * Checks the working folder and the assignments, then loads the record and runs the main window on
 * it. Each check that fails shows an error and returns its own status before the store is opened.
 */
#include "kv_wexel/dialogs/window_start.h"

#include <memory>

#include "kv_wexel/core/setting_values.h"
#include "kv_wexel/platform/run_store.h"
#include "sys/fs.h"

namespace kvwexel {
namespace {

// A box's text starts with a capital.
std::string AsBoxText(std::string problem) {
    // Only ASCII lower-case letters change, so "can't" becomes "Can't" and an empty text stays
    // empty.
    if (!problem.empty() && problem[0] >= 'a' && problem[0] <= 'z') problem[0] = char(problem[0] - 'a' + 'A');
    return problem;
}

}  // namespace

int RunWindow(const RunArguments& arguments, WindowSystem& system) {
    CompileSettings record;
    record.ToolDir = sys::CurrentFolder();
    if (Outcome folder = CheckWorkingFolder(record.ToolDir); !folder) {
        system.ShowStartError(AsBoxText(folder.Why()));
        return 1;
    }
    // The trial run uses a throwaway record, as the real one is not loaded yet.
    CompileSettings scratch;
    if (Outcome applied = ApplySettings(scratch, arguments.assignments); !applied) {
        system.ShowStartError(AsBoxText(applied.Why()));
        return 2;
    }
    // The run's store: the --settings file, else the system's own place.
    std::unique_ptr<RunStore> store = OpenRunStore(arguments.settingsFile);
    // Loading comes before the assignments so that they override stored values.
    store->Load(record);
    (void)ApplySettings(record, arguments.assignments);
    system.RunMainWindow(record, [&store](const CompileSettings& settings) { return store->Save(settings); });
    return 0;
}

}  // namespace kvwexel
