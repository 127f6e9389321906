/*
 * Runs a dialog template modally and routes its window messages to the C++ object behind it. Run
 * passes the object through DialogBoxParamW, and Procedure stores it in the window, attaches the
 * view and calls opening, SetUp and opened in that order. Later messages go first to the view,
 * which turns control notifications into calls on the attached events, and what it does not take
 * goes to HandleOther. Set-up needs the window handle, so it cannot run before WM_INITDIALOG.
 */
#include "kv_wexel/dialogs/win32/win32_dialogs.h"

#include <commctrl.h>

#include "kv_wexel/core/user_interface.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/model/presentation.h"
#include "kv_wexel/dialogs/win32/resource.h"

namespace kvwexel {
namespace {

// Takes GetSystemMetrics indices such as SM_CXICON, not pixel sizes.
HICON LoadIconSized(HINSTANCE instance, int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}

}  // namespace

// Cancel and a dialog that could not be created both give false, since DialogBoxParamW then
// returns something other than IDOK.
bool Win32Dialog::Run(HWND owner) {
    return DialogBoxParamW(instance_, MAKEINTRESOURCEW(templateId_), owner, Procedure,
                           reinterpret_cast<LPARAM>(this)) == IDOK;
}

// The object behind the dialog comes with WM_INITDIALOG.
INT_PTR CALLBACK Win32Dialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stored before anything else, because setting up the controls can send messages back into
        // this procedure, which finds the object only here.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<Win32Dialog*>(lParam);
        self->view_.Attach(dialog);
        if (self->opening) self->opening();
        self->SetUp();
        if (self->opened) self->opened();
        return TRUE;
    }
    auto* self = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Some messages, WM_SETFONT for one, arrive before WM_INITDIALOG, while the slot still holds
    // zero.
    if (!self) {
        return FALSE;
    }
    if (self->events_ && self->view_.Notify(*self->events_, message, wParam, lParam)) {
        return TRUE;
    }
    return self->HandleOther(message, wParam, lParam);
}

void Win32Dialog::AddTooltips(std::span<const Tooltip> tooltips) {
    if (!view_.AddTooltips(tooltips)) {
        ui_.ShowMessage("Error", "Couldn't create tooltip.", MessageIcon::Error);
    }
}

// Centred on the owner within its monitor's work area (the model's rule),
// rather than at the template's place over the owner's corner.
void Win32AdvancedDialog::PlaceOverOwner() {
    HWND owner = GetWindow(Handle(), GW_OWNER);
    RECT ownerRect;
    RECT own;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The owner is tested first, and any failed query leaves the dialog at its template's place.
    if (!owner || !GetWindowRect(owner, &ownerRect) || !GetWindowRect(Handle(), &own) ||
        !GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    auto screenRect = [](const RECT& rect) { return ScreenRect{rect.left, rect.top, rect.right, rect.bottom}; };
    const ScreenRect place =
        CentredOn(screenRect(ownerRect), own.right - own.left, own.bottom - own.top, screenRect(monitor.rcWork));
    // The flags make the call ignore the null insert-after window and the zero width and height,
    // so the dialog only moves.
    SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Win32AdvancedDialog::Win32AdvancedDialog(HINSTANCE instance, UserInterface& ui)
    : Win32Dialog(instance, IDD_ADV_COMP_OPTIONS, ui) {}

void Win32AdvancedDialog::SetUp() {
    PlaceOverOwner();
    view_.SetUpSpins(AdvancedOptionsSpins());
    view_.SetUpNumericFields(AdvancedOptionsNumericFields());
    AddTooltips(AdvancedOptionsTooltips());
}

Win32MainWindow::Win32MainWindow(HINSTANCE instance, UserInterface& ui)
    : Win32Dialog(instance, IDD_KV_WEXEL_DIALOG, ui) {}

// The icon, the spins, the numeric edit, the tooltips.
void Win32MainWindow::SetUp() {
    // The large icon is kept because HandleOther and PaintMinimised use it later.
    icon_ = LoadIconSized(instance_, SM_CXICON, SM_CYICON);
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadIconSized(instance_, SM_CXSMICON, SM_CYSMICON)));
    view_.SetUpSpins(MainWindowSpins());
    view_.SetUpNumericFields(MainWindowNumericFields());
    AddTooltips(MainWindowTooltips());
}

// A minimised window that paints itself shows its icon; the drag icon is
// the window's icon (a dialog procedure returns that one directly).
INT_PTR Win32MainWindow::HandleOther(UINT message, WPARAM, LPARAM) {
    // WM_PAINT of a window that is not minimised falls through to FALSE, so the dialog manager
    // paints it.
    if (message == WM_PAINT && IsIconic(Handle())) {
        PaintMinimised();
        return TRUE;
    }
    if (message == WM_QUERYDRAGICON) {
        return reinterpret_cast<INT_PTR>(icon_);
    }
    return FALSE;
}

void Win32MainWindow::PaintMinimised() {
    PAINTSTRUCT paint;
    // BeginPaint validates the update region, without which WM_PAINT would keep coming, and it
    // must be paired with EndPaint.
    HDC dc = BeginPaint(Handle(), &paint);
    SendMessageW(Handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(Handle(), &client);
    // Adding 1 before halving rounds an odd gap up: a client width of 37 with a 32 pixel icon
    // gives (37 - 32 + 1) / 2 = 3, and a width of 36 gives 2.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon_);
    EndPaint(Handle(), &paint);
}

}  // namespace kvwexel
