// The command line's hand-overs on Windows: a script to the command
// interpreter, waited for; a folder to the shell.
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

}  // namespace

ScriptRunnerHelp CommandLineScriptRunner() {
    return {"cmd.exe", "Linux only (kvbat); refused here, as cmd.exe runs a script to its end"};
}

std::string AbsoluteNativePath(std::string_view pathText) {
    return sys::AbsolutePathText(pathText, sys::CurrentFolder(), sys::PathRule::Windows);
}

Outcome OpenFolderOnDesktop(const std::string& folder) {
    // Some shell extensions need COM on the calling thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring path = sys::Widen(AbsoluteNativePath(folder));
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr,
                                                                SW_SHOWNORMAL));
    const DWORD error = GetLastError();
    if (SUCCEEDED(com)) CoUninitialize();
    if (result > 32) return Outcome::Success();
    return Outcome::Fail("Couldn't open " + folder + ": " + sys::SystemErrorText(error));
}

// The interpreter is given the script's bare name, ".\NAME", in the
// script's folder: cmd.exe reads its own command line, and a quoted path
// with '&', '%' or '(' would be taken apart by it.
Result<int> RunScriptHere(const std::string& scriptPath, const std::string&, bool haltOnError) {
    if (haltOnError) {
        return Result<int>::Fail("--halt-on-error needs kvbat, which runs the scripts on Linux; cmd.exe always "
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
