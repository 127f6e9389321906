#include "kv_wexel/dialogs/win32/win32_dialogs.h"

#include <commctrl.h>

#include "kv_wexel/dialogs/win32/resource.h"

namespace kvwexel {
namespace {

constexpr const char* kNoTooltips = "Couldn't create tooltip.";

// Passes a control's notification to the model; true when it was one.
template <class Model>
bool Notify(Model& model, const Win32DialogView& view, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        const auto control = static_cast<ControlId>(LOWORD(wParam));
        switch (HIWORD(wParam)) {
        case EN_CHANGE:
            // What the model shows is not the user's change.
            if (!view.isShowing()) {
                model.textChanged(control);
            }
            return true;
        case BN_CLICKED:  // also OK, Cancel, Escape and the close box
            model.clicked(control);
            return true;
        default:
            return false;
        }
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == UDN_DELTAPOS) {
            const auto* step = reinterpret_cast<const NMUPDOWN*>(lParam);
            model.spinStepped(static_cast<ControlId>(header->idFrom), step->iDelta);
            // The spin's own position change is allowed.
            SetWindowLongPtrW(view.handle(), DWLP_MSGRESULT, FALSE);
            return true;
        }
    }
    return false;
}

// The object behind a dialog, handed over with WM_INITDIALOG.
template <class Owner>
Owner* OwnerOf(HWND dialog, UINT message, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

void SetIcons(HINSTANCE instance, HWND window) {
    const auto big = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    const auto small = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

}  // namespace

Win32AdvancedDialog::Win32AdvancedDialog(HINSTANCE instance, const CompileSettings& values, bool fastMode)
    : instance_(instance), model_(values, fastMode, view_, ui_) {}

bool Win32AdvancedDialog::run(HWND owner) {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_ADV_COMP_OPTIONS), owner, Procedure,
                           reinterpret_cast<LPARAM>(this)) == IDOK;
}

void Win32AdvancedDialog::initialise(HWND dialog) {
    view_.attach(dialog);
    ui_.setOwner(dialog);
    model_.showValues();
    view_.setUpSpins(AdvancedOptionsSpins());
    view_.setUpNumericFields(AdvancedOptionsNumericFields());
    if (!view_.addTooltips(AdvancedOptionsTooltips())) {
        ui_.ShowMessage("Error", kNoTooltips, MessageIcon::Error);
    }
}

INT_PTR CALLBACK Win32AdvancedDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = OwnerOf<Win32AdvancedDialog>(dialog, message, lParam);
    if (!self) {
        return FALSE;
    }
    if (message == WM_INITDIALOG) {
        self->initialise(dialog);
        return TRUE;
    }
    return Notify(self->model_, self->view_, message, wParam, lParam) ? TRUE : FALSE;
}

Win32MainWindow::Win32MainWindow(HINSTANCE instance, SettingsStore& store, std::string toolDir,
                                 std::function<void(CompileSettings&)> adjust)
    : instance_(instance),
      store_(store),
      toolDir_(std::move(toolDir)),
      adjust_(std::move(adjust)),
      model_(view_, ui_, choosers_,
             [this](const CompileSettings& values, bool fastMode) { return runAdvanced(values, fastMode); }) {}

bool Win32MainWindow::run() {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(IDD_KV_WEXEL_DIALOG), nullptr, Procedure,
                           reinterpret_cast<LPARAM>(this)) == IDOK;
}

// As the window opens: the defaults shown, the icon, the spins, the
// enabling rules on the empty fields, the tooltips, then the stored record.
void Win32MainWindow::initialise(HWND dialog) {
    view_.attach(dialog);
    ui_.setOwner(dialog);
    choosers_.setOwner(dialog);
    model_.showDefaults();
    SetIcons(instance_, dialog);
    view_.setUpSpins(MainWindowSpins());
    view_.setUpNumericFields(MainWindowNumericFields());
    if (!view_.addTooltips(MainWindowTooltips())) {
        ui_.ShowMessage("Error", kNoTooltips, MessageIcon::Error);
    }
    model_.initialise(store_, toolDir_, adjust_);
}

std::optional<CompileSettings> Win32MainWindow::runAdvanced(const CompileSettings& values, bool fastMode) {
    Win32AdvancedDialog dialog(instance_, values, fastMode);
    if (!dialog.run(view_.handle())) {
        return std::nullopt;
    }
    return dialog.values();
}

INT_PTR CALLBACK Win32MainWindow::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = OwnerOf<Win32MainWindow>(dialog, message, lParam);
    if (!self) {
        return FALSE;
    }
    if (message == WM_INITDIALOG) {
        self->initialise(dialog);
        return TRUE;
    }
    return Notify(self->model_, self->view_, message, wParam, lParam) ? TRUE : FALSE;
}

}  // namespace kvwexel
