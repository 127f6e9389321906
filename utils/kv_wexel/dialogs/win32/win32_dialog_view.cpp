#include "kv_wexel/dialogs/win32/win32_dialog_view.h"

#include <commctrl.h>

#include "kv_wexel/dialogs/win32/numeric_edit_win32.h"
#include "sys/win32_text.h"

namespace kvwexel {

void Win32DialogView::setUpSpins(std::span<const SpinSetup> spins) {
    for (const SpinSetup& spin : spins) {
        SendDlgItemMessageW(dialog_, spin.spin, UDM_SETRANGE32, static_cast<WPARAM>(spin.low),
                            static_cast<LPARAM>(spin.high));
        if (spin.kind == SpinKind::ReportsSteps) {
            SendDlgItemMessageW(dialog_, spin.spin, UDM_SETPOS32, 0, static_cast<LPARAM>(spin.position));
        }
    }
}

void Win32DialogView::setUpNumericFields(std::span<const NumericFieldSetup> fields) {
    for (const NumericFieldSetup& field : fields) {
        SendDlgItemMessageW(dialog_, field.edit, EM_SETLIMITTEXT, static_cast<WPARAM>(field.typingLimit), 0);
        MakeNumericEdit(control(field.edit), field.allowNegative, field.maxDecimals);
    }
}

bool Win32DialogView::addTooltips(std::span<const Tooltip> tooltips) {
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, dialog_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip) {
        return false;
    }
    // Long texts wrap instead of running off the screen.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 400);
    for (const Tooltip& tooltip : tooltips) {
        std::wstring text = sys::Widen(tooltip.text);
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        // The tooltip watches the control's mouse messages itself.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = dialog_;
        info.uId = reinterpret_cast<UINT_PTR>(control(tooltip.control));
        info.lpszText = text.data();
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    return true;
}

std::string Win32DialogView::text(ControlId control) const {
    HWND edit = this->control(control);
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(read));
    return sys::Narrow(text);
}

void Win32DialogView::setText(ControlId control, const std::string& text) {
    ++showing_;
    SetDlgItemTextW(dialog_, control, sys::Widen(text).c_str());
    --showing_;
}

bool Win32DialogView::isChecked(ControlId control) const {
    return IsDlgButtonChecked(dialog_, control) == BST_CHECKED;
}

// A button set by the program sends no click.
void Win32DialogView::setChecked(ControlId control, bool checked) {
    CheckDlgButton(dialog_, control, checked ? BST_CHECKED : BST_UNCHECKED);
}

void Win32DialogView::setEnabled(ControlId control, bool enabled) { EnableWindow(this->control(control), enabled); }

// As the dialog manager moves the focus, so the default button follows.
void Win32DialogView::focusRefused(ControlId control) {
    HWND window = this->control(control);
    SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(window), TRUE);
    if (SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageW(window, EM_SETSEL, 0, -1);
    }
}

void Win32DialogView::endDialog(bool accepted) { EndDialog(dialog_, accepted ? IDOK : IDCANCEL); }

}  // namespace kvwexel
