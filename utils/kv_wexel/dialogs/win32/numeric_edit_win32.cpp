#include "kv_wexel/dialogs/win32/numeric_edit_win32.h"

#include <commctrl.h>

#include <optional>
#include <string>

#include "kv_wexel/dialogs/model/numeric_input.h"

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

std::u16string TextOf(HWND edit) {
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), length + 1)));
    return std::u16string(text.begin(), text.end());
}

Selection SelectionOf(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

std::u16string ClipboardText(HWND owner) {
    std::u16string text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) {
        return text;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const char16_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void Warn() { MessageBeep(MB_ICONWARNING); }

void Paste(HWND edit, EditRules rules) {
    const std::optional<PasteResult> pasted = PasteNumber(
        TextOf(edit), SelectionOf(edit), ClipboardText(edit), NumericEditRules(rules.allowNegative, rules.maxDecimals));
    if (!pasted) {
        Warn();
        return;
    }
    const std::wstring text(pasted->text.begin(), pasted->text.end());
    SetWindowTextW(edit, text.c_str());
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(pasted->caret), static_cast<LPARAM>(pasted->caret));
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
            const bool controlDown = GetKeyState(VK_CONTROL) < 0;
            switch (FilterNumericKey(TextOf(message->hwnd), SelectionOf(message->hwnd),
                                     static_cast<int>(message->wParam), controlDown,
                                     NumericEditRules(rules->allowNegative, rules->maxDecimals))) {
            case KeyDecision::Refuse: Warn(); return 1;
            case KeyDecision::Swallow: return 1;
            case KeyDecision::Pass: break;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A setting of one character: a buffer for it and its terminator fails for
// a longer one.
std::optional<char16_t> LocaleCharacter(LCTYPE setting) {
    wchar_t buffer[2] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, setting, buffer, 2) == 0) {
        return std::nullopt;
    }
    return static_cast<char16_t>(buffer[0]);
}

}  // namespace

void ReadLocaleNumericCharacters() {
    if (std::optional<char16_t> separator = LocaleCharacter(LOCALE_SDECIMAL)) {
        SharedNumericCharacters().chDecimalSeparator = *separator;
    }
    if (std::optional<char16_t> sign = LocaleCharacter(LOCALE_SNEGATIVESIGN)) {
        SharedNumericCharacters().chNegativeSign = *sign;
    }
}

void MakeNumericEdit(HWND edit, bool allowNegative, int maxDecimals) {
    const DWORD_PTR rules = Pack({allowNegative, maxDecimals});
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
