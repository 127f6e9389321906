/*
 * Turns calls that name a control by its id into Win32 messages for the dialog window `dialog_`,
 * and turns the dialog's own messages into calls on a DialogEvents. The setup methods prepare
 * spins, edits and tooltips; after that, values go out through SetText and SetChecked and are read
 * back from the controls themselves, as no copy is kept here. SetText and Notify share the count
 * `showing_`, which keeps text set by the program from being reported as typing.
 */
#include "kv_wexel/dialogs/win32/win32_dialog_view.h"

#include <commctrl.h>

#include <algorithm>

#include "kv_wexel/dialogs/model/presentation.h"
#include "kv_wexel/dialogs/win32/numeric_edit_win32.h"
#include "sys/win32_text.h"

namespace kvwexel {

// Every spin gets its range, but only the kind that reports steps also gets a starting position
// here.
void Win32DialogView::SetUpSpins(std::span<const SpinSetup> spins) {
    for (const SpinSetup& spin : spins) {
        SendDlgItemMessageW(dialog_, spin.spin, UDM_SETRANGE32, static_cast<WPARAM>(spin.low),
                            static_cast<LPARAM>(spin.high));
        if (spin.kind == SpinKind::ReportsSteps) {
            SendDlgItemMessageW(dialog_, spin.spin, UDM_SETPOS32, 0, static_cast<LPARAM>(spin.position));
        }
    }
}

void Win32DialogView::SetUpNumericFields(std::span<const NumericFieldSetup> fields) {
    for (const NumericFieldSetup& field : fields) {
        // The limit holds for what the user enters; text set through SetText is not cut by it.
        SendDlgItemMessageW(dialog_, field.edit, EM_SETLIMITTEXT, static_cast<WPARAM>(field.typingLimit), 0);
        MakeNumericEdit(Control(field.edit), field);
    }
}

// The tooltip window is owned by the dialog, so it is destroyed with it. False means that this
// window could not be created and no tooltip was added.
bool Win32DialogView::AddTooltips(std::span<const Tooltip> tooltips) {
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, dialog_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip) {
        return false;
    }
    // The lines break where the model breaks them (never inside a path):
    // as wide as the screen, the control breaks none of them again.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog_, MONITOR_DEFAULTTONEAREST), &monitor);
    // If the monitor query fails, the zeroed rectangle gives 1920 - 1920 style widths no chance: 0
    // - 0 is 0, and the floor of 400 applies. Setting a width also makes the control honour line
    // breaks in the text.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, std::max<LPARAM>(monitor.rcWork.right - monitor.rcWork.left, 400));
    for (const Tooltip& tooltip : tooltips) {
        std::wstring text = sys::Widen(TooltipLines(tooltip.text));
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        // The tooltip watches the control's mouse messages itself.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = dialog_;
        // With TTF_IDISHWND the tool is identified by the control's window handle, not by its id.
        info.uId = reinterpret_cast<UINT_PTR>(Control(tooltip.control));
        info.lpszText = text.data();
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    return true;
}

// True means that the message was dealt with here, even when a text change was not passed on.
bool Win32DialogView::Notify(DialogEvents& events, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        const auto control = static_cast<ControlId>(LOWORD(wParam));
        switch (HIWORD(wParam)) {
            case EN_CHANGE:
                // Windows sends EN_CHANGE while SetText is still inside its call, so a count above
                // zero marks the program's own change.
                if (showing_ == 0) events.TextChanged(control);
                return true;
            // BN_CLICKED is 0, so Enter and Esc, which the dialog manager sends as IDOK and
            // IDCANCEL, arrive here too.
            case BN_CLICKED:
                events.Clicked(control);
                return true;
            default:
                return false;
        }
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == UDN_DELTAPOS) {
            const auto* step = reinterpret_cast<const NMUPDOWN*>(lParam);
            // The notification comes before the position changes; iDelta is the signed step
            // proposed.
            events.SpinStepped(static_cast<ControlId>(header->idFrom), step->iDelta);
            // The spin's own position change is allowed.
            SetWindowLongPtrW(dialog_, DWLP_MSGRESULT, FALSE);
            return true;
        }
    }
    return false;
}

std::string Win32DialogView::Text(ControlId control) const {
    HWND edit = Control(control);
    const int length = GetWindowTextLengthW(edit);
    // One more place for the closing null: "1.5" has length 3, needs 4, and is cut back to the 3
    // characters read.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(read));
    return sys::Narrow(text);
}

void Win32DialogView::SetText(ControlId control, const std::string& text) {
    ++showing_;
    SetDlgItemTextW(dialog_, control, sys::Widen(text).c_str());
    --showing_;
}

// A button in the indeterminate state counts as not checked.
bool Win32DialogView::IsChecked(ControlId control) const { return IsDlgButtonChecked(dialog_, control) == BST_CHECKED; }

// A button set by the program sends no click.
void Win32DialogView::SetChecked(ControlId control, bool checked) {
    CheckDlgButton(dialog_, control, checked ? BST_CHECKED : BST_UNCHECKED);
}

void Win32DialogView::SetEnabled(ControlId control, bool enabled) { EnableWindow(Control(control), enabled); }

// As the dialog manager moves the focus, so the default button follows.
void Win32DialogView::FocusRefused(ControlId control) {
    HWND window = Control(control);
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
    // Only controls that take EM_SETSEL, such as edits, get their whole text selected, ready to be
    // typed over.
    if (SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageW(window, EM_SETSEL, 0, -1);
    }
}

// The leading :: picks the Windows function over this method of the same name. The dialog closes
// once its procedure has returned.
void Win32DialogView::EndDialog(bool accepted) { ::EndDialog(dialog_, accepted ? IDOK : IDCANCEL); }

}  // namespace kvwexel
