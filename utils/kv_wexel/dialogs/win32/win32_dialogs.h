// kv_wexel's two dialogs on Win32. The resource script's templates create
// the controls; one dialog procedure sets them up from the model's tables
// and passes every change, click and spin step to the dialog's events.
#pragma once

#include <windows.h>

#include <functional>

#include "kv_wexel/dialogs/win32/win32_dialog_view.h"

namespace kvwexel {

class UserInterface;

// What both dialogs share: the modal run of a template and the procedure
// that hands the controls' notifications to the events.
class Win32Dialog {
public:
    Win32Dialog(const Win32Dialog&) = delete;
    Win32Dialog& operator=(const Win32Dialog&) = delete;

    // The controls by their template ids, for the model.
    Win32DialogView& View() { return view_; }
    // The dialog's window while it runs.
    HWND Handle() const { return view_.Handle(); }

    // Where the controls' notifications go.
    void Attach(DialogEvents& events) { events_ = &events; }

    // Run as the dialog opens: opening before its own set-up (the model shows
    // its first values), opened after it (the model shows the record loaded).
    std::function<void()> opening;
    std::function<void()> opened;

    // Runs the dialog modally over its owner; true when it ended with OK.
    bool Run(HWND owner = nullptr);

protected:
    Win32Dialog(HINSTANCE instance, int templateId, UserInterface& ui)
        : instance_(instance), ui_(ui), templateId_(templateId) {}
    ~Win32Dialog() = default;

    // Sets the controls up once they exist.
    virtual void SetUp() = 0;
    // Any message that is no control's notification: the dialog procedure's
    // result, FALSE for the dialog manager's default.
    virtual INT_PTR HandleOther(UINT, WPARAM, LPARAM) { return FALSE; }

    // Creates the tooltips; when that fails, the box the window shows.
    void AddTooltips(std::span<const Tooltip> tooltips);

    HINSTANCE instance_;
    Win32DialogView view_;

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    UserInterface& ui_;
    int templateId_;
    DialogEvents* events_ = nullptr;
};

// The advanced compile options: spins, numeric edits, tooltips.
class Win32AdvancedDialog final : public Win32Dialog {
public:
    Win32AdvancedDialog(HINSTANCE instance, UserInterface& ui);

private:
    void SetUp() override;
    void PlaceOverOwner();
};

// The main window: also its icon, painted when it is minimised.
class Win32MainWindow final : public Win32Dialog {
public:
    Win32MainWindow(HINSTANCE instance, UserInterface& ui);

private:
    void SetUp() override;
    INT_PTR HandleOther(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintMinimised();

    HICON icon_ = nullptr;
};

}  // namespace kvwexel
