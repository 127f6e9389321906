// kv_wexel's Win32 dialogs, created from the program's own templates and
// driven in this process as a user drives them: keys go through the dialog
// manager (and so through the numeric edit's key filter) and the edit
// controls, clicks through the buttons, spin steps through the arrow keys
// the spins take from their edits. Message boxes, choosers and the shell's
// hand-over are recorded. Each step runs when the dialog's modal loop has
// nothing left to do (WM_ENTERIDLE), so no step waits for a time.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kv_wexel/core/tests/memory_settings_store.h"
#include "kv_wexel/core/tests/recording_ui.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/control_ids.h"
#include "kv_wexel/dialogs/model/tests/recording_view.h"
#include "kv_wexel/dialogs/win32/numeric_edit_win32.h"
#include "kv_wexel/dialogs/win32/win32_dialogs.h"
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
    ASSERT_TRUE(IsWindowEnabled(button)) << "control " << id << " is disabled";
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

class Win32DialogsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }

    // Runs the main window on the store until a step ends it; true for OK.
    bool runMainWindow(std::function<void(CompileSettings&)> adjust = {}) {
        window = std::make_unique<Win32MainWindow>(GetModuleHandleW(nullptr),
                                                   MainWindowStart{store, "C:\\kvtools", std::move(adjust)}, ui,
                                                   choosers);
        const bool accepted = window->run(steps.owner());
        EXPECT_EQ(steps.left(), 0u) << "the dialog did not open, or ended before every step ran";
        EXPECT_EQ(steps.strandedDialogs, 0) << "a dialog was still open after the last step";
        return accepted;
    }

    const CompileSettings& settings() const { return window->settings(); }

    MemorySettingsStore store;
    RecordingUi ui;
    RecordedChoosers choosers;
    NumericKeyFilter keyFilter;
    IdleSteps steps;
    std::unique_ptr<Win32MainWindow> window;
};

TEST_F(Win32DialogsTest, AnEmptyStoreOpensWithTheActionButtonsDisabled) {
    steps.add([&](HWND dialog) {
        EXPECT_EQ(TextOf(dialog), "KV Wexel");
        for (ControlId action : {main_ids::Start, main_ids::MakeWals, main_ids::OpenInExplorer,
                                 main_ids::ConfigureAndCopyFiles}) {
            EXPECT_FALSE(IsEnabled(dialog, action)) << "control " << action;
        }
        EXPECT_EQ(TextOf(dialog, main_ids::RadScale), "1");
        EXPECT_EQ(TextOf(dialog, main_ids::SurfaceChop), "256");
        EXPECT_EQ(IsDlgButtonChecked(dialog, main_ids::FullArghRadButton), BST_CHECKED);
        // The window's icon, also when it is dragged.
        const LRESULT icon = SendMessageW(dialog, WM_GETICON, ICON_BIG, 0);
        EXPECT_NE(icon, 0);
        EXPECT_EQ(SendMessageW(dialog, WM_QUERYDRAGICON, 0, 0), icon);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(runMainWindow());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Win32DialogsTest, TypingTwoALetterPointFiveIntoRadiosityScaleStoresTwoPointFive) {
    steps.add([&](HWND dialog) {
        Retype(dialog, main_ids::RadScale, "2a.5");
        EXPECT_EQ(TextOf(dialog, main_ids::RadScale), "2.5");  // the letter was refused
        EXPECT_EQ(settings().fRadScale, 2.5f);
        Click(dialog, IDOK);
    });
    EXPECT_TRUE(runMainWindow());
    EXPECT_EQ(settings().fRadScale, 2.5f);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Win32DialogsTest, EmptyingRadiosityScaleAsksForANumberAtOnce) {
    steps.add([&](HWND dialog) {
        SelectAll(dialog, main_ids::RadScale);
        PressKey(dialog, main_ids::RadScale, VK_DELETE);
        EXPECT_EQ(TextOf(dialog, main_ids::RadScale), "");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Please enter a number.");
        EXPECT_EQ(GetFocus(), Item(dialog, main_ids::RadScale));
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(runMainWindow());
}

TEST_F(Win32DialogsTest, ACompileTypeClickResetsThePatchSize) {
    steps.add([&](HWND dialog) {
        Click(dialog, main_ids::FastArghRadButton);
        EXPECT_EQ(settings().nCompileType, 2);
        EXPECT_EQ(settings().nRadChop, 1024);
        EXPECT_EQ(IsDlgButtonChecked(dialog, main_ids::FullArghRadButton), BST_UNCHECKED);
        Click(dialog, main_ids::FullQrad3Button);
        EXPECT_EQ(settings().nCompileType, 1);
        EXPECT_EQ(settings().nRadChop, 128);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(runMainWindow([](CompileSettings& record) { record.nRadChop = 64; }));
}

TEST_F(Win32DialogsTest, TheSpinsStepTheirFields) {
    steps.add([&](HWND dialog) {
        PressKey(dialog, main_ids::RadScale, VK_DOWN);
        EXPECT_EQ(TextOf(dialog, main_ids::RadScale), "0.95");
        PressKey(dialog, main_ids::SurfaceChop, VK_DOWN);
        EXPECT_EQ(TextOf(dialog, main_ids::SurfaceChop), "240");
        PressKey(dialog, main_ids::SurfaceChop, VK_DOWN);
        EXPECT_EQ(TextOf(dialog, main_ids::SurfaceChop), "240");
        PressKey(dialog, main_ids::SurfaceChop, VK_UP);
        EXPECT_EQ(TextOf(dialog, main_ids::SurfaceChop), "256");
        PressKey(dialog, main_ids::Threads, VK_UP);  // the spin sets its edit's text itself
        EXPECT_EQ(TextOf(dialog, main_ids::Threads), "5");
        Click(dialog, IDOK);
    });
    EXPECT_TRUE(runMainWindow());
    EXPECT_EQ(settings().fRadScale, 0.95f);
    EXPECT_EQ(settings().nSurfaceChop, 256);
    EXPECT_EQ(settings().nCompileThreads, 5);
}

TEST_F(Win32DialogsTest, TheAdvancedDialogsOkCarriesItsValuesBackAndCancelDoesNot) {
    const ControlId patchSize = AdvancedControlOf("nRadChop");
    for (const ControlId closer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(closer == IDOK ? "OK" : "Cancel");
        steps.add([&](HWND dialog) { Click(dialog, main_ids::AdvancedOptions); });
        steps.add([&](HWND advanced) {
            EXPECT_EQ(TextOf(advanced), "Advanced Compile Options");
            EXPECT_EQ(TextOf(advanced, patchSize), "128");
            Retype(advanced, patchSize, "64");
            Click(advanced, closer);
        });
        steps.add([&](HWND dialog) {
            EXPECT_EQ(settings().nRadChop, closer == IDOK ? 64 : 128);
            Click(dialog, IDCANCEL);
        });
        runMainWindow();
    }
}

TEST_F(Win32DialogsTest, TheTextureFolderComesFromTheChooser) {
    choosers.answer = "C:\\kvmapdev\\set";
    steps.add([&](HWND dialog) {
        Click(dialog, main_ids::BrowseMapFolder);
        ASSERT_EQ(choosers.calls.size(), 1u);
        EXPECT_EQ(choosers.calls[0].title, "Select the folder for the texture set:");
        EXPECT_EQ(choosers.calls[0].start, "C:\\kvtools");
        EXPECT_EQ(TextOf(dialog, main_ids::MapFolder), "C:\\kvmapdev\\set");
        EXPECT_TRUE(IsEnabled(dialog, main_ids::MakeWals));
        EXPECT_TRUE(IsEnabled(dialog, main_ids::OpenInExplorer));
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(runMainWindow());
}

TEST_F(Win32DialogsTest, APasteGoesThroughThePasteRulesPastTheTypingLimit) {
    steps.add([&](HWND dialog) {
        CopyToClipboard(dialog, L"  123456abc");
        SelectAll(dialog, main_ids::RadScale);
        SendMessageW(Item(dialog, main_ids::RadScale), WM_PASTE, 0, 0);
        EXPECT_EQ(TextOf(dialog, main_ids::RadScale), "123456");  // typing stops at 4 characters
        EXPECT_EQ(settings().fRadScale, 123456.0f);
        CopyToClipboard(dialog, L"abc");
        SendMessageW(Item(dialog, main_ids::RadScale), WM_PASTE, 0, 0);
        EXPECT_EQ(TextOf(dialog, main_ids::RadScale), "123456");
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(runMainWindow());
}

TEST_F(Win32DialogsTest, ConfigureAndCopyFilesHandsItsScriptToTheShell) {
    const kvtest::TempDir tools;
    const std::string toolDir = sys::Narrow(tools.path().wstring());
    steps.add([&](HWND dialog) {
        Retype(dialog, main_ids::GameDir, "data");
        Retype(dialog, main_ids::MapsDir, "maps");
        Click(dialog, main_ids::ConfigureAndCopyFiles);
        ASSERT_EQ(ui.events.size(), 1u) << (ui.messages.empty() ? "" : ui.messages[0].text);
        EXPECT_EQ(ui.events[0], "run " + toolDir + "\\kvwexel_dir.bat in " + toolDir);
        Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(runMainWindow([&](CompileSettings& record) { record.ToolDir = toolDir; }));
}

}  // namespace
