// kv_wexel's two dialogs on Win32. The resource script's templates create
// the controls; one dialog procedure sets them up from the model's tables
// and passes every change, click and spin step to the dialog's model.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/model/path_choosers.h"
#include "kv_wexel/dialogs/win32/win32_dialog_view.h"

namespace kvwexel {

class SettingsStore;
class UserInterface;

// What both dialogs share: the modal run of a template and the procedure
// that hands the controls' notifications to the model.
class Win32Dialog {
public:
    Win32Dialog(const Win32Dialog&) = delete;
    Win32Dialog& operator=(const Win32Dialog&) = delete;

    // The dialog's window while it runs.
    HWND handle() const { return view_.handle(); }

protected:
    Win32Dialog(HINSTANCE instance, int templateId) : instance_(instance), templateId_(templateId) {}
    ~Win32Dialog() = default;

    // Runs the dialog modally over its owner; true when it ended with OK.
    bool runModal(HWND owner);

    // Sets the controls up once they exist.
    virtual void initialise() = 0;
    // Passes a notification to the model; false when it was none of its.
    virtual bool notify(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Any other message: the dialog procedure's result, FALSE for the dialog
    // manager's default.
    virtual INT_PTR handleOther(UINT, WPARAM, LPARAM) { return FALSE; }

    // Creates the tooltips; when that fails, the box the window shows.
    void addTooltips(std::span<const Tooltip> tooltips, UserInterface& ui);

    HINSTANCE instance_;
    Win32DialogView view_;

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    int templateId_;
};

class Win32AdvancedDialog final : public Win32Dialog {
public:
    Win32AdvancedDialog(HINSTANCE instance, const CompileSettings& values, bool fastMode, UserInterface& ui);

    bool run(HWND owner) { return runModal(owner); }
    const CompileSettings& values() const { return model_.values(); }

private:
    void initialise() override;
    bool notify(UINT message, WPARAM wParam, LPARAM lParam) override;

    UserInterface& ui_;
    AdvancedOptionsModel model_;
};

// The main window: loads the record from the store as it opens, with the
// command line's changes (adjust) applied after the load.
struct MainWindowStart {
    SettingsStore& store;
    std::string toolDir;
    std::function<void(CompileSettings&)> adjust;
};

class Win32MainWindow final : public Win32Dialog {
public:
    Win32MainWindow(HINSTANCE instance, MainWindowStart start, UserInterface& ui, PathChoosers& choosers);

    // Runs the window modally (owned by owner, if any); true when it ended
    // with OK.
    bool run(HWND owner = nullptr) { return runModal(owner); }
    const CompileSettings& settings() const { return model_.settings(); }

    // Saves the committed record when OK is pressed; when it fails, an error
    // box says why and the window stays open.
    void setSaveOnOk(std::function<Outcome(const CompileSettings&)> save) { model_.saveOnOk = std::move(save); }

private:
    void initialise() override;
    bool notify(UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR handleOther(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::optional<CompileSettings> runAdvanced(const CompileSettings& values, bool fastMode);
    void paintMinimised();

    MainWindowStart start_;
    UserInterface& ui_;
    PathChoosers& choosers_;
    HICON icon_ = nullptr;
    MainWindowModel model_;
};

}  // namespace kvwexel
