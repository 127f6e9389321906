#include "kv_wexel/dialogs/win32/win32_dialogs.h"

#include <commctrl.h>

#include "kv_wexel/core/user_interface.h"
#include "kv_wexel/dialogs/win32/resource.h"

namespace kvwexel {
namespace {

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

HICON LoadIconSized(HINSTANCE instance, int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}

}  // namespace

bool Win32Dialog::runModal(HWND owner) {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(templateId_), owner, Procedure,
                           reinterpret_cast<LPARAM>(this)) == IDOK;
}

// The object behind the dialog comes with WM_INITDIALOG.
INT_PTR CALLBACK Win32Dialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<Win32Dialog*>(lParam);
        self->view_.attach(dialog);
        self->initialise();
        return TRUE;
    }
    auto* self = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) {
        return FALSE;
    }
    if (self->notify(message, wParam, lParam)) {
        return TRUE;
    }
    return self->handleOther(message, wParam, lParam);
}

void Win32Dialog::addTooltips(std::span<const Tooltip> tooltips, UserInterface& ui) {
    if (!view_.addTooltips(tooltips)) {
        ui.ShowMessage("Error", "Couldn't create tooltip.", MessageIcon::Error);
    }
}

Win32AdvancedDialog::Win32AdvancedDialog(HINSTANCE instance, const CompileSettings& values, bool fastMode,
                                         UserInterface& ui)
    : Win32Dialog(instance, IDD_ADV_COMP_OPTIONS), ui_(ui), model_(values, fastMode, view_, ui) {}

void Win32AdvancedDialog::initialise() {
    model_.showValues();
    view_.setUpSpins(AdvancedOptionsSpins());
    view_.setUpNumericFields(AdvancedOptionsNumericFields());
    addTooltips(AdvancedOptionsTooltips(), ui_);
}

bool Win32AdvancedDialog::notify(UINT message, WPARAM wParam, LPARAM lParam) {
    return Notify(model_, view_, message, wParam, lParam);
}

Win32MainWindow::Win32MainWindow(HINSTANCE instance, MainWindowStart start, UserInterface& ui,
                                 PathChoosers& choosers)
    : Win32Dialog(instance, IDD_KV_WEXEL_DIALOG),
      start_(std::move(start)),
      ui_(ui),
      choosers_(choosers),
      model_(view_, ui_, choosers_,
             [this](const CompileSettings& values, bool fastMode) { return runAdvanced(values, fastMode); }) {}

// As the window opens: the defaults shown, the icon, the spins, the
// enabling rules on the empty fields, the tooltips, then the stored record.
void Win32MainWindow::initialise() {
    model_.showDefaults();
    icon_ = LoadIconSized(instance_, SM_CXICON, SM_CYICON);
    SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(handle(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadIconSized(instance_, SM_CXSMICON, SM_CYSMICON)));
    view_.setUpSpins(MainWindowSpins());
    view_.setUpNumericFields(MainWindowNumericFields());
    addTooltips(MainWindowTooltips(), ui_);
    model_.initialise(start_.store, start_.toolDir, start_.adjust);
}

bool Win32MainWindow::notify(UINT message, WPARAM wParam, LPARAM lParam) {
    return Notify(model_, view_, message, wParam, lParam);
}

// A minimised window that paints itself shows its icon; the drag icon is
// the window's icon (a dialog procedure returns that one directly).
INT_PTR Win32MainWindow::handleOther(UINT message, WPARAM, LPARAM) {
    if (message == WM_PAINT && IsIconic(handle())) {
        paintMinimised();
        return TRUE;
    }
    if (message == WM_QUERYDRAGICON) {
        return reinterpret_cast<INT_PTR>(icon_);
    }
    return FALSE;
}

void Win32MainWindow::paintMinimised() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle(), &paint);
    SendMessageW(handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(handle(), &client);
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon_);
    EndPaint(handle(), &paint);
}

std::optional<CompileSettings> Win32MainWindow::runAdvanced(const CompileSettings& values, bool fastMode) {
    Win32AdvancedDialog dialog(instance_, values, fastMode, ui_);
    if (!dialog.run(handle())) {
        return std::nullopt;
    }
    return dialog.values();
}

}  // namespace kvwexel
