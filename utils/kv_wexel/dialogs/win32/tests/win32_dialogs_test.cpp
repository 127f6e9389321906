// kv_wexel's Win32 dialogs, created from the program's own templates and
// driven in this process as a user drives them: keys go through the dialog
// manager (and so through the numeric edit's key filter) and the edit
// controls, clicks through the buttons, spin steps through the arrow keys
// the spins take from their edits. First the wiring of every control to the
// model, control by control (the table of the Qt view's wiring test); then
// what only this view does; then the window as the program runs it, with
// message boxes and choosers recorded. Each step runs when the dialog's
// modal loop has nothing left to do (WM_ENTERIDLE), so no step waits for a
// time.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kv_wexel/core/tests/recording_ui.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/model/presentation.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/tests/recording_view.h"
#include "kv_wexel/dialogs/win32/numeric_edit_win32.h"
#include "kv_wexel/dialogs/win32/win32_application.h"
#include "kv_wexel/dialogs/win32/win32_dialogs.h"
#include "kv_wexel/platform/run_store.h"
#include "sys/win32_text.h"
#include "test_support.h"

using namespace kvwexel;
using namespace kvwexel_test;

namespace {

using Step = std::function<void(HWND dialog)>;

// Runs the steps in order, each on the dialog whose modal loop went idle.
// Every dialog seen passes on the idle reports of the dialogs it opens.
class IdleSteps {
public:
    IdleSteps() {
        static const ATOM windowClass = [] {
            WNDCLASSW description{};
            description.lpfnWndProc = OwnerProcedure;
            description.hInstance = GetModuleHandleW(nullptr);
            description.lpszClassName = L"KvWexelTestOwner";
            return RegisterClassW(&description);
        }();
        owner_ = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(owner_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~IdleSteps() { DestroyWindow(owner_); }
    IdleSteps(const IdleSteps&) = delete;
    IdleSteps& operator=(const IdleSteps&) = delete;

    // The window to own the main dialog.
    HWND owner() const { return owner_; }
    void add(Step step) { steps_.push_back(std::move(step)); }
    std::size_t left() const { return steps_.size(); }
    // Dialogs that went idle with no step left (and were cancelled).
    int strandedDialogs = 0;

private:
    static constexpr UINT_PTR kForwarderId = 1;

    static LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            if (auto* self = reinterpret_cast<IdleSteps*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
                self->idle(reinterpret_cast<HWND>(lParam));
            }
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static LRESULT CALLBACK Forwarder(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            reinterpret_cast<IdleSteps*>(self)->idle(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        if (message == WM_NCDESTROY) {
            RemoveWindowSubclass(window, Forwarder, kForwarderId);
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }

    void idle(HWND dialog) {
        SetWindowSubclass(dialog, Forwarder, kForwarderId, reinterpret_cast<DWORD_PTR>(this));
        if (steps_.empty()) {
            ++strandedDialogs;
            EndDialog(dialog, IDCANCEL);
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
        // The loop waits for a message next: this one makes it see that the
        // dialog ended, or go idle again for the next step.
        PostMessageW(dialog, WM_NULL, 0, 0);
    }

    HWND owner_ = nullptr;
    std::deque<Step> steps_;
};

HWND Item(HWND dialog, ControlId id) { return GetDlgItem(dialog, id); }

std::string TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return sys::Narrow(text);
}

std::string TextOf(HWND dialog, ControlId id) { return TextOf(Item(dialog, id)); }

// A message as the dialog's loop handles it: the dialog manager first (with
// the thread's message filters), else translated and dispatched.
void Feed(HWND dialog, MSG message) {
    if (!IsDialogMessageW(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Handles what the last message left in the queue (the translated
// characters), as the loop would before it goes idle again.
void Drain(HWND dialog) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        Feed(dialog, message);
    }
}

void PressKey(HWND dialog, ControlId id, UINT virtualKey) {
    const auto scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    const LPARAM down = 1 | (scanCode << 16);
    const LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
    Feed(dialog, MSG{Item(dialog, id), WM_KEYDOWN, virtualKey, down, 0, {}});
    Drain(dialog);
    Feed(dialog, MSG{Item(dialog, id), WM_KEYUP, virtualKey, up, 0, {}});
    Drain(dialog);
}

// Types the characters' keys (unshifted ones) into an edit.
void Type(HWND dialog, ControlId id, const std::string& keys) {
    for (char key : keys) {
        PressKey(dialog, id, static_cast<UINT>(LOBYTE(VkKeyScanW(static_cast<wchar_t>(key)))));
    }
}

// Selects an edit's whole text, so the next key replaces it.
void SelectAll(HWND dialog, ControlId id) { SendMessageW(Item(dialog, id), EM_SETSEL, 0, -1); }

void Retype(HWND dialog, ControlId id, const std::string& keys) {
    SelectAll(dialog, id);
    Type(dialog, id, keys);
}

// A click of the mouse on a button, as the button itself reports it.
void Click(HWND dialog, ControlId id) {
    HWND button = Item(dialog, id);
    SendMessageW(button, BM_CLICK, 0, 0);
    Drain(dialog);
}

// Puts a text on the clipboard, as another program's copy would.
void CopyToClipboard(HWND owner, const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

bool IsEnabled(HWND dialog, ControlId id) { return IsWindowEnabled(Item(dialog, id)) != FALSE; }

struct RecordingEvents : DialogEvents {
    std::vector<std::string> calls;
    void TextChanged(ControlId edit) override { calls.push_back("text " + std::to_string(edit)); }
    void Clicked(ControlId button) override { calls.push_back("click " + std::to_string(button)); }
    void SpinStepped(ControlId spin, int delta) override {
        calls.push_back("spin " + std::to_string(spin) + " " + std::to_string(delta));
    }
};

// TypeDigit: the 1 key in an edit; KeyUp, KeyDown: the arrow keys in an
// edit, which step its spin.
enum class Gesture { TypeDigit, Click, KeyUp, KeyDown };

struct Wire {
    ControlId control;
    Gesture gesture;
    std::vector<std::string> calls;  // what reaches the model, in order
};

// The rows of the Qt view's table. A spin that sets its buddy's number
// reports its step before the buddy's text changes here.
const Wire kMainWindowWires[] = {
    {IDC_GAME_DIR, Gesture::TypeDigit, {"text 1021"}},
    {IDC_MOD_DIR, Gesture::TypeDigit, {"text 1025"}},
    {IDC_MAPS_DIR, Gesture::TypeDigit, {"text 1022"}},
    {IDC_MAP_FILE, Gesture::TypeDigit, {"text 1012"}},
    {IDC_MAP_FOLDER, Gesture::TypeDigit, {"text 1017"}},
    {IDC_THREADS, Gesture::TypeDigit, {"text 1027"}},
    {IDC_SURFACE_CHOP, Gesture::TypeDigit, {"text 1032"}},
    {IDC_RAD_SCALE, Gesture::TypeDigit, {"text 1013"}},
    {IDC_RAD_BOUNCES, Gesture::TypeDigit, {"text 1014"}},
    {kOkButton, Gesture::Click, {"click 1"}},
    {kCancelButton, Gesture::Click, {"click 2"}},
    {IDC_BROWSE_GAME_DIR, Gesture::Click, {"click 1023"}},
    {IDC_BROWSE_MOD_DIR, Gesture::Click, {"click 1026"}},
    {IDC_BROWSE_MAPS_DIR, Gesture::Click, {"click 1024"}},
    {IDC_CONFIGURE_AND_COPY, Gesture::Click, {"click 1117"}},
    {IDC_BROWSE_MAP_FILE, Gesture::Click, {"click 1001"}},
    {IDC_FULL_ARGHRAD, Gesture::Click, {"click 1002"}},
    {IDC_FULL_QRAD3, Gesture::Click, {"click 1003"}},
    {IDC_FAST_ARGHRAD, Gesture::Click, {"click 1004"}},
    {IDC_FAST_QRAD3, Gesture::Click, {"click 1005"}},
    {IDC_RELIGHT_ARGHRAD, Gesture::Click, {"click 1006"}},
    {IDC_RELIGHT_QRAD3, Gesture::Click, {"click 1007"}},
    {IDC_ENTITIES_ONLY, Gesture::Click, {"click 1008"}},
    {IDC_LEAK_TEST, Gesture::Click, {"click 1016"}},
    {IDC_ADVANCED_OPTIONS, Gesture::Click, {"click 1107"}},
    {IDC_START, Gesture::Click, {"click 1009"}},
    {IDC_BROWSE_MAP_FOLDER, Gesture::Click, {"click 1018"}},
    {IDC_OPEN_IN_EXPLORER, Gesture::Click, {"click 1019"}},
    {IDC_MAKE_WALS, Gesture::Click, {"click 1020"}},
    {IDC_THREADS, Gesture::KeyUp, {"spin 1034 1", "text 1027"}},
    {IDC_THREADS, Gesture::KeyDown, {"spin 1034 -1", "text 1027"}},
    {IDC_SURFACE_CHOP, Gesture::KeyDown, {"spin 1035 -1"}},
    {IDC_RAD_SCALE, Gesture::KeyUp, {"spin 1036 1"}},
    {IDC_RAD_BOUNCES, Gesture::KeyUp, {"spin 1037 1", "text 1014"}},
};

const Wire kAdvancedWires[] = {
    {IDC_ADV_THREADS, Gesture::TypeDigit, {"text 1108"}},
    {IDC_ADV_RAD_CHOP, Gesture::TypeDigit, {"text 1115"}},
    {IDC_ADV_RAD_SCALE, Gesture::TypeDigit, {"text 1071"}},
    {IDC_ADV_RAD_RADMIN, Gesture::TypeDigit, {"text 1103"}},
    {IDC_ADV_VERBOSE, Gesture::Click, {"click 1041"}},
    {IDC_ADV_NO_WELD, Gesture::Click, {"click 1047"}},
    {IDC_ADV_VIS_NO_SORT, Gesture::Click, {"click 1045"}},
    {IDC_ADV_RAD_ONLY_BOUNCE, Gesture::Click, {"click 1084"}},
    {IDC_ADV_BUGGED_COLORS, Gesture::Click, {"click 1085"}},
    {kOkButton, Gesture::Click, {"click 1"}},
    {kCancelButton, Gesture::Click, {"click 2"}},
    {IDC_ADV_RESET_DEFAULTS, Gesture::Click, {"click 1106"}},
    {IDC_ADV_THREADS, Gesture::KeyUp, {"spin 1109 1", "text 1108"}},
    {IDC_ADV_SURFACE_CHOP, Gesture::KeyUp, {"spin 1114 1"}},
    {IDC_ADV_RAD_BOUNCES, Gesture::KeyUp, {"spin 1073 1", "text 1072"}},
    {IDC_ADV_RAD_CHOP, Gesture::KeyDown, {"spin 1116 -1"}},
    {IDC_ADV_RAD_SCALE, Gesture::KeyUp, {"spin 1074 1"}},
    {IDC_ADV_RAD_SURF_SCALE, Gesture::KeyUp, {"spin 1076 1"}},
    {IDC_ADV_RAD_ENT_SCALE, Gesture::KeyUp, {"spin 1078 1"}},
    {IDC_ADV_RAD_AMBIENT, Gesture::KeyUp, {"spin 1096 1"}},
    {IDC_ADV_RAD_MAXLIGHT, Gesture::KeyUp, {"spin 1098 1"}},
    {IDC_ADV_RAD_CHOP_SKY, Gesture::KeyUp, {"spin 1087 1"}},
    {IDC_ADV_RAD_CHOP_WARP, Gesture::KeyUp, {"spin 1089 1"}},
    {IDC_ADV_RAD_CHOP_LIGHT, Gesture::KeyUp, {"spin 1091 1"}},
    {IDC_ADV_RAD_CHOP_CURVE, Gesture::KeyUp, {"spin 1093 1"}},
    {IDC_ADV_RAD_AMBIENT_ABS, Gesture::KeyUp, {"spin 1100 1", "text 1099"}},
    {IDC_ADV_RAD_MAXLIGHT_ABS, Gesture::KeyUp, {"spin 1102 1", "text 1101"}},
    {IDC_ADV_RAD_RADMIN, Gesture::KeyDown, {"spin 1105 -1"}},
};

void Perform(HWND dialog, const Wire& wire) {
    switch (wire.gesture) {
        case Gesture::TypeDigit:
            PressKey(dialog, wire.control, '1');
            break;
        case Gesture::Click:
            Click(dialog, wire.control);
            break;
        case Gesture::KeyUp:
            PressKey(dialog, wire.control, VK_UP);
            break;
        case Gesture::KeyDown:
            PressKey(dialog, wire.control, VK_DOWN);
            break;
    }
}

template <std::size_t N>
void CheckWires(HWND dialog, Win32DialogView& view, RecordingEvents& events, const Wire (&wires)[N]) {
    for (const Wire& wire : wires) {
        // Within the spins' ranges, so that a step changes the number.
        for (ControlId edit : {IDC_THREADS, IDC_RAD_BOUNCES, IDC_ADV_THREADS, IDC_ADV_RAD_BOUNCES,
                               IDC_ADV_RAD_AMBIENT_ABS, IDC_ADV_RAD_MAXLIGHT_ABS}) {
            if (view.Control(edit)) view.SetText(edit, "5");
        }
        // Every control enabled; a click on one that is not reaches nothing.
        for (const Wire& other : wires) EnableWindow(Item(dialog, other.control), TRUE);
        events.calls.clear();
        Perform(dialog, wire);
        EXPECT_EQ(events.calls, wire.calls) << "control " << wire.control;
    }
}

class Win32DialogsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }

    RecordingUi ui;
    RecordedChoosers choosers;
    NumericKeyFilter keyFilter;
    IdleSteps steps;
};

TEST_F(Win32DialogsTest, TheMainWindowsControlsReachTheModel) {
    Win32MainWindow window(GetModuleHandleW(nullptr), ui);
    RecordingEvents events;
    window.Attach(events);
    steps.add([&](HWND dialog) {
        CheckWires(dialog, window.View(), events, kMainWindowWires);
        EndDialog(dialog, IDCANCEL);
    });
    window.Run(steps.owner());
    EXPECT_EQ(steps.left(), 0u);
}

TEST_F(Win32DialogsTest, TheAdvancedDialogsControlsReachTheModel) {
    Win32AdvancedDialog advanced(GetModuleHandleW(nullptr), ui);
    RecordingEvents events;
    advanced.Attach(events);
    steps.add([&](HWND dialog) {
        CheckWires(dialog, advanced.View(), events, kAdvancedWires);
        EndDialog(dialog, IDCANCEL);
    });
    advanced.Run(steps.owner());
    EXPECT_EQ(steps.left(), 0u);
}

// What the model asks shows in the controls and is never reported back;
// Enter clicks the default button, Escape Cancel.
TEST_F(Win32DialogsTest, TheModelsRequestsShowInTheControls) {
    Win32MainWindow window(GetModuleHandleW(nullptr), ui);
    RecordingEvents events;
    window.Attach(events);
    Win32DialogView& view = window.View();
    steps.add([&](HWND dialog) {
        EXPECT_EQ(TextOf(dialog), "KV Wexel");
        view.SetText(IDC_GAME_DIR, "C:\\Korvane \xE2\x82\xAC");
        EXPECT_EQ(TextOf(dialog, IDC_GAME_DIR), "C:\\Korvane \xE2\x82\xAC");
        EXPECT_EQ(view.Text(IDC_GAME_DIR), "C:\\Korvane \xE2\x82\xAC");
        view.SetChecked(IDC_FAST_QRAD3, true);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FAST_QRAD3), BST_CHECKED);
        view.SetChecked(IDC_FAST_QRAD3, false);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FAST_QRAD3), BST_UNCHECKED);
        view.SetEnabled(IDC_START, false);
        EXPECT_FALSE(IsEnabled(dialog, IDC_START));
        view.SetText(IDC_THREADS, "0");
        view.FocusRefused(IDC_THREADS);
        EXPECT_EQ(GetFocus(), Item(dialog, IDC_THREADS));
        DWORD start = 1, end = 0;
        SendMessageW(Item(dialog, IDC_THREADS), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 1u);
        EXPECT_TRUE(events.calls.empty());
        PressKey(dialog, IDC_GAME_DIR, VK_RETURN);
        PressKey(dialog, IDC_GAME_DIR, VK_ESCAPE);
        EXPECT_EQ(events.calls, (std::vector<std::string>{"click 1001", "click 2"}));
        // The window's icon, also when it is dragged.
        const LRESULT icon = SendMessageW(dialog, WM_GETICON, ICON_BIG, 0);
        EXPECT_NE(icon, 0);
        EXPECT_EQ(SendMessageW(dialog, WM_QUERYDRAGICON, 0, 0), icon);
        view.EndDialog(true);
    });
    EXPECT_TRUE(window.Run(steps.owner()));
}

// The numeric edit's key filter and paste, carried out by the edit control.
TEST_F(Win32DialogsTest, TheNumericEditTakesOnlyANumberAndPastesPastItsTypingLimit) {
    Win32MainWindow window(GetModuleHandleW(nullptr), ui);
    RecordingEvents events;
    window.Attach(events);
    steps.add([&](HWND dialog) {
        Retype(dialog, IDC_RAD_SCALE, "2a.5");
        EXPECT_EQ(TextOf(dialog, IDC_RAD_SCALE), "2.5");  // the letter was swallowed
        Type(dialog, IDC_RAD_SCALE, "55");
        EXPECT_EQ(TextOf(dialog, IDC_RAD_SCALE), "2.55");  // typing stops at 4 characters
        CopyToClipboard(dialog, L"  123456abc");
        SelectAll(dialog, IDC_RAD_SCALE);
        SendMessageW(Item(dialog, IDC_RAD_SCALE), WM_PASTE, 0, 0);
        EXPECT_EQ(TextOf(dialog, IDC_RAD_SCALE), "123456");
        CopyToClipboard(dialog, L"abc");
        SendMessageW(Item(dialog, IDC_RAD_SCALE), WM_PASTE, 0, 0);
        EXPECT_EQ(TextOf(dialog, IDC_RAD_SCALE), "123456");
        Retype(dialog, IDC_RAD_SCALE, "0,75");
        EXPECT_EQ(TextOf(dialog, IDC_RAD_SCALE), "0.75");  // the comma key types the separator
        Retype(dialog, IDC_THREADS, "1x2");
        EXPECT_EQ(TextOf(dialog, IDC_THREADS), "12");  // the template's digits-only edit
        EndDialog(dialog, IDCANCEL);
    });
    window.Run(steps.owner());
}

RECT RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

ScreenRect ScreenRectOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The tooltip control the dialog made.
HWND TooltipOf(HWND dialog) {
    struct Search {
        HWND dialog;
        HWND found = nullptr;
    } search{dialog};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (GetWindow(window, GW_OWNER) == s->dialog && lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) s->found = window;
            return s->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Each tooltip holds the model's lines, and the control is wide enough to
// break none of them again (which it would do at a backslash).
void CheckTooltipLines(HWND dialog, std::span<const Tooltip> tooltips) {
    HWND tip = TooltipOf(dialog);
    ASSERT_NE(tip, nullptr);
    const auto maxWidth = static_cast<int>(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0));
    HDC dc = GetDC(tip);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0)));
    for (const Tooltip& tooltip : tooltips) {
        wchar_t text[1024] = {};
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.hwnd = dialog;
        info.uId = reinterpret_cast<UINT_PTR>(Item(dialog, tooltip.control));
        info.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&info));
        const std::wstring lines = sys::Widen(TooltipLines(tooltip.text));
        EXPECT_EQ(std::wstring(text), lines) << tooltip.control;
        for (std::size_t start = 0, end; start <= lines.size(); start = end + 1) {
            end = lines.find(L'\n', start);
            if (end == std::wstring::npos) end = lines.size();
            SIZE size{};
            GetTextExtentPoint32W(dc, lines.c_str() + start, static_cast<int>(end - start), &size);
            EXPECT_LE(size.cx, maxWidth) << tooltip.control;
        }
    }
    SelectObject(dc, oldFont);
    ReleaseDC(tip, dc);
}

// The three "Browse..." buttons of the shared folders stand in one column;
// the tooltips show the model's lines; the advanced dialog opens centred on
// the window (it fits the screen there), not over its top left corner.
TEST_F(Win32DialogsTest, TheWindowsLayoutTooltipsAndWhereTheAdvancedDialogOpens) {
    RECT window{};
    steps.add([&](HWND dialog) {
        const LONG left = RectOf(Item(dialog, IDC_BROWSE_GAME_DIR)).left;
        EXPECT_EQ(RectOf(Item(dialog, IDC_BROWSE_MOD_DIR)).left, left);
        EXPECT_EQ(RectOf(Item(dialog, IDC_BROWSE_MAPS_DIR)).left, left);
        CheckTooltipLines(dialog, MainWindowTooltips());
        SetWindowPos(dialog, nullptr, 300, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        window = RectOf(dialog);
        Click(dialog, IDC_ADVANCED_OPTIONS);
    });
    steps.add([&](HWND advanced) {
        const RECT own = RectOf(advanced);
        EXPECT_NEAR((own.left + own.right) / 2, (window.left + window.right) / 2, 1);
        EXPECT_NEAR((own.top + own.bottom) / 2, (window.top + window.bottom) / 2, 1);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(advanced, MONITOR_DEFAULTTONEAREST), &monitor);
        EXPECT_EQ(ScreenRectOf(own), CentredOn(ScreenRectOf(window), own.right - own.left, own.bottom - own.top,
                                               ScreenRectOf(monitor.rcWork)));
        CheckTooltipLines(advanced, AdvancedOptionsTooltips());
        Click(advanced, IDCANCEL);
    });
    steps.add([&](HWND dialog) { Click(dialog, IDCANCEL); });
    const kvtest::TempDir dir;
    RunArguments arguments;
    arguments.settingsFile = sys::Narrow((dir.path() / "run.reg").wstring());
    Win32WindowSystem system(ui, choosers, steps.owner());
    EXPECT_EQ(RunWindow(arguments, system), 0);
    EXPECT_EQ(steps.left(), 0u);
    EXPECT_EQ(steps.strandedDialogs, 0);
}

TEST(Win32Keys, NameTheKeyNotTheCharacter) {
    const struct {
        WPARAM key;
        bool control;
        EditKey expected;
    } cases[] = {
        {'7', false, EditKey::Digit},
        {VK_NUMPAD5, false, EditKey::Digit},
        {VK_DECIMAL, false, EditKey::DecimalPoint},
        {VK_OEM_PERIOD, false, EditKey::DecimalPoint},
        {VK_SUBTRACT, false, EditKey::Minus},
        {VK_OEM_MINUS, true, EditKey::Minus},
        {VK_SPACE, false, EditKey::Space},
        {'A', false, EditKey::OtherCharacter},
        {'V', true, EditKey::Paste},
        {'C', true, EditKey::Copy},
        {'X', true, EditKey::Cut},
        {'A', true, EditKey::OtherShortcut},
        {VK_OEM_COMMA, false, EditKey::Comma},
        {VK_ADD, false, EditKey::OtherCharacter},
        {0, false, EditKey::OtherCharacter},
        {186, false, EditKey::OtherCharacter},
        {255, false, EditKey::OtherCharacter},
        {VK_BACK, false, EditKey::NonTyping},
        {64, false, EditKey::NonTyping},
        {VK_LWIN, false, EditKey::NonTyping},
        {VK_F1, false, EditKey::NonTyping},
        {185, false, EditKey::NonTyping},
        {VK_PROCESSKEY, false, EditKey::NonTyping},
        {254, false, EditKey::NonTyping},
    };
    for (const auto& c : cases) EXPECT_EQ(EditKeyOf(c.key, c.control), c.expected) << c.key;
}

// The window as the program runs it: over its models, on the run's settings
// file, the advanced dialog's OK carrying its values back and Cancel not.
TEST_F(Win32DialogsTest, TheAdvancedDialogsOkCarriesItsValuesBackAndCancelDoesNot) {
    const kvtest::TempDir dir;
    const std::string file = sys::Narrow((dir.path() / "run.reg").wstring());
    for (const ControlId closer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(closer == IDOK ? "OK" : "Cancel");
        steps.add([&](HWND dialog) { Click(dialog, IDC_ADVANCED_OPTIONS); });
        steps.add([&](HWND advanced) {
            EXPECT_EQ(TextOf(advanced), "Advanced Compile Options");
            EXPECT_EQ(TextOf(advanced, IDC_ADV_RAD_CHOP), "128");
            Retype(advanced, IDC_ADV_RAD_CHOP, "64");
            Click(advanced, closer);
        });
        steps.add([&](HWND dialog) { Click(dialog, IDOK); });
        Win32WindowSystem system(ui, choosers, steps.owner());
        RunArguments arguments;
        arguments.settingsFile = file;
        EXPECT_EQ(RunWindow(arguments, system), 0);
        EXPECT_EQ(steps.left(), 0u);
        EXPECT_EQ(steps.strandedDialogs, 0);
        CompileSettings stored;
        OpenRunStore(file)->Load(stored);
        EXPECT_EQ(stored.nRadChop, closer == IDOK ? 64 : 128);
    }
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
