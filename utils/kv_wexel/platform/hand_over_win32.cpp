// The hand-overs on Windows: the window's script and folder to the shell's
// "open", the command line's script to the command interpreter, waited for.
#include "kv_wexel/platform/hand_over.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "sys/fs.h"
#include "sys/process.h"
#include "sys/win32_text.h"

namespace kvwexel {

namespace {

// %ComSpec%, as the system names its interpreter; else cmd.exe in the
// system folder.
std::string CommandInterpreter() {
    if (std::optional<std::string> comSpec = sys::EnvironmentVariable("ComSpec"); comSpec && !comSpec->empty()) {
        return *comSpec;
    }
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "cmd.exe";
    return sys::Narrow(std::wstring(folder, length)) + "\\cmd.exe";
}

// Hands a file or folder to the shell's "open", in a working folder when
// one is given. Failures show the shell's own message as well.
Outcome ShellOpen(const std::string& file, const std::string& workingFolder, ULONG extraFlags, OwnerWindow owner) {
    // Some shell extensions need COM on the calling thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring wideFile = sys::Widen(AbsoluteNativePath(file));
    const std::wstring wideFolder =
        workingFolder.empty() ? std::wstring() : sys::Widen(AbsoluteNativePath(workingFolder));
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = extraFlags;
    request.hwnd = static_cast<HWND>(owner);
    request.lpVerb = L"open";
    request.lpFile = wideFile.c_str();
    request.lpDirectory = wideFolder.empty() ? nullptr : wideFolder.c_str();
    request.nShow = SW_SHOWNORMAL;
    const bool opened = ShellExecuteExW(&request) != FALSE;
    const DWORD error = GetLastError();
    if (SUCCEEDED(com)) CoUninitialize();
    if (opened) return Outcome::Success();
    return Outcome::Fail("Couldn't open " + file + ": " + sys::SystemErrorText(error));
}

}  // namespace

ScriptRunnerHelp CommandLineScriptRunner() {
    return {"cmd.exe", "Linux only (kvbat); refused here, as cmd.exe runs a script to its end"};
}

std::string AbsoluteNativePath(std::string_view pathText) {
    return sys::AbsolutePathText(pathText, sys::CurrentFolder(), sys::PathRule::Windows);
}

// Without SEE_MASK_NO_CONSOLE the shell gives cmd.exe a new console, shown:
// the script's own window, which stays open at its pause. (With it, cmd.exe
// would share a console of kv_wexel's, hidden or a prompt's.)
Outcome OpenScript(const std::string& scriptPath, const std::string& workingFolder, OwnerWindow owner) {
    return ShellOpen(scriptPath, workingFolder, 0, owner);
}

Outcome OpenFolder(const std::string& folder, OwnerWindow owner) { return ShellOpen(folder, "", 0, owner); }

// The interpreter is given the script's bare name, ".\NAME", in the
// script's folder: cmd.exe reads its own command line, and a quoted path
// with '&', '%' or '(' would be taken apart by it.
Result<int> RunScriptHere(const std::string& scriptPath, const std::string&, bool haltOnError) {
    if (haltOnError) {
        return Result<int>::Fail(
            "--halt-on-error needs kvbat, which runs the scripts on Linux; cmd.exe always "
            "runs a script to its end.");
    }
    const std::string script = AbsoluteNativePath(scriptPath);
    sys::ProcessRequest request;
    request.program = CommandInterpreter();
    request.arguments = {"cmd.exe", "/d", "/c", ".\\" + sys::AfterLastSeparator(script, sys::PathRule::Windows)};
    request.workingFolder = sys::BeforeLastSeparator(script, sys::PathRule::Windows);
    request.environment = sys::CurrentEnvironment();
    sys::ProcessResult result = sys::RunProcess(request);
    if (!result.started) return Result<int>::Fail("Couldn't start " + request.program + ": " + result.startError);
    return result.exitStatus;
}

}  // namespace kvwexel
