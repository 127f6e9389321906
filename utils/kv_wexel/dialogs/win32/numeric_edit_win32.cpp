#include "kv_wexel/dialogs/win32/numeric_edit_win32.h"

#include <commctrl.h>

#include <optional>
#include <string>

#include "sys/win32_text.h"

namespace kvwexel {
namespace {

constexpr UINT_PTR kSubclassId = 1;
// The property that marks a numeric edit for the key filter.
constexpr const wchar_t* kRulesProperty = L"KvWexelNumericEdit";

// What a numeric edit keeps: packed into the subclass's reference data and
// the property.
struct EditRules {
    bool allowNegative;
    int maxDecimals;
};

DWORD_PTR Pack(EditRules rules) {
    return (rules.allowNegative ? 0x100u : 0u) | static_cast<unsigned>(rules.maxDecimals & 0xFF);
}

EditRules Unpack(DWORD_PTR data) {
    return {(data & 0x100u) != 0, static_cast<int>(static_cast<signed char>(data & 0xFF))};
}

// The property holds the packed rules plus one, so that it is never 0.
std::optional<EditRules> RulesOf(HWND window) {
    const auto data = reinterpret_cast<DWORD_PTR>(GetPropW(window, kRulesProperty));
    if (data == 0) {
        return std::nullopt;
    }
    return Unpack(data - 1);
}

NumericRules NumericRulesOf(EditRules rules) { return NumericEditRules(rules.allowNegative, rules.maxDecimals); }

std::wstring WideTextOf(HWND edit) {
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), length + 1)));
    return text;
}

// The edit's text and selection as the rules take them: UTF-8, its
// positions in bytes.
EditState StateOf(HWND edit) {
    const std::wstring text = WideTextOf(edit);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    auto position = [&text](DWORD units) { return sys::Narrow(std::wstring_view(text).substr(0, units)).size(); };
    return {sys::Narrow(text), position(start), position(end)};
}

std::string ClipboardText(HWND owner) {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) {
        return {};
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return sys::Narrow(text);
}

void Warn() { MessageBeep(MB_ICONWARNING); }

void Paste(HWND edit, EditRules rules) {
    const std::optional<PasteResult> pasted = PasteNumber(StateOf(edit), ClipboardText(edit), NumericRulesOf(rules));
    if (!pasted) {
        Warn();
        return;
    }
    SetWindowTextW(edit, sys::Widen(pasted->text).c_str());
    const auto caret = static_cast<WPARAM>(sys::Widen(pasted->text.substr(0, pasted->caret)).size());
    SendMessageW(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK NumericEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    switch (message) {
        case WM_PASTE:
            // Every paste: the keyboard's, the context menu's, a sent one. It
            // sets the text itself, so the typing limit does not cut it.
            Paste(edit, Unpack(data));
            return 0;
        case WM_NCDESTROY:
            RemovePropW(edit, kRulesProperty);
            RemoveWindowSubclass(edit, NumericEditProc, kSubclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

// Sees every message of a modal dialog's loop before it is translated.
LRESULT CALLBACK FilterKeys(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message->message == WM_KEYDOWN) {
        if (const std::optional<EditRules> rules = RulesOf(message->hwnd)) {
            const EditKey key = EditKeyOf(message->wParam, GetKeyState(VK_CONTROL) < 0);
            const NumericRules numeric = NumericRulesOf(*rules);
            switch (FilterNumericKey(StateOf(message->hwnd), key, numeric)) {
                case KeyDecision::Refuse:
                    Warn();
                    return 1;
                case KeyDecision::Swallow:
                    return 1;
                case KeyDecision::TypeSeparator:
                    // Typed as the edit types a character: within its limit, undoable.
                    for (wchar_t unit : sys::Widen(numeric.decimalSeparator)) {
                        SendMessageW(message->hwnd, WM_CHAR, unit, 1);
                    }
                    return 1;
                case KeyDecision::Pass:
                    break;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A locale setting; empty when the system does not give it.
std::string LocaleSetting(LCTYPE setting) {
    wchar_t buffer[16] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, setting, buffer, 16) == 0) {
        return {};
    }
    return sys::Narrow(buffer);
}

}  // namespace

EditKey EditKeyOf(WPARAM virtualKey, bool controlDown) {
    const auto key = static_cast<unsigned>(virtualKey);
    if ((key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)) return EditKey::Digit;
    if (key == VK_DECIMAL || key == VK_OEM_PERIOD) return EditKey::DecimalPoint;
    if (key == VK_OEM_COMMA) return EditKey::Comma;
    if (key == VK_SUBTRACT || key == VK_OEM_MINUS) return EditKey::Minus;
    if (key == VK_SPACE) return EditKey::Space;
    if (key >= 'A' && key <= 'Z') {
        if (!controlDown) return EditKey::OtherCharacter;
        switch (key) {
            case 'C':
                return EditKey::Copy;
            case 'X':
                return EditKey::Cut;
            case 'V':
                return EditKey::Paste;
            default:
                return EditKey::OtherShortcut;
        }
    }
    // The codes of keys that type nothing: below the digits (Backspace to
    // Help, and the unassigned ones), the Windows and application keys and
    // Sleep, the function keys to the launch keys, and from the input
    // method's process key on.
    if ((key >= 1 && key <= 64) || (key >= 91 && key <= 95) || (key >= 112 && key <= 185) ||
        (key >= 229 && key <= 254)) {
        return EditKey::NonTyping;
    }
    return EditKey::OtherCharacter;
}

void ReadLocaleNumericCharacters() {
    SharedNumericCharacters() = CharactersOfLocale(LocaleSetting(LOCALE_SDECIMAL), LocaleSetting(LOCALE_SNEGATIVESIGN));
}

void MakeNumericEdit(HWND edit, const NumericFieldSetup& setup) {
    const DWORD_PTR rules = Pack({setup.allowNegative, setup.maxDecimals});
    SetPropW(edit, kRulesProperty, reinterpret_cast<HANDLE>(rules + 1));
    SetWindowSubclass(edit, NumericEditProc, kSubclassId, rules);
}

NumericKeyFilter::NumericKeyFilter()
    : hook_(SetWindowsHookExW(WH_MSGFILTER, FilterKeys, nullptr, GetCurrentThreadId())) {}

NumericKeyFilter::~NumericKeyFilter() {
    if (hook_) {
        UnhookWindowsHookEx(hook_);
    }
}

}  // namespace kvwexel
