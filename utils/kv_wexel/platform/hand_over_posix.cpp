/*
 * Carries out the hand-overs on Linux by looking up a helper program and starting it through sys.
 * OpenScript and OpenFolder start theirs detached and report only whether the start worked;
 * RunScriptHere takes the exit status from the finished process. Lookups come first, so a missing
 * program ends the call with a message before anything is started.
 */
#include "kv_wexel/platform/hand_over.h"

#include <optional>
#include <vector>

#include "sys/fs.h"
#include "sys/process.h"

namespace kvwexel {

namespace {

const char* const kNoKvbat = "kvbat was not found beside kv_wexel or on the search path (PATH).";

// kvbat beside this program's own executable, else on PATH.
std::optional<std::string> FindKvbat() {
    // The copy beside the executable wins over one on PATH; an empty folder, meaning it is not
    // known, must not be joined, or "/kvbat" in the root would be tried.
    if (std::string folder = sys::OwnProgramFolder(); !folder.empty() && sys::IsProgramFile(folder + "/kvbat")) {
        return folder + "/kvbat";
    }
    return sys::FindOnPath("kvbat");
}

// x-terminal-emulator on PATH, else xterm.
std::optional<std::string> FindTerminal() {
    if (std::optional<std::string> terminal = sys::FindOnPath("x-terminal-emulator")) return terminal;
    return sys::FindOnPath("xterm");
}

}  // namespace

ScriptRunnerHelp CommandLineScriptRunner() {
    return {"kvbat", "passed on to kvbat: stop at the first failing command"};
}

std::string AbsoluteNativePath(std::string_view pathText) {
    std::string native = sys::NativePath(pathText);
    // The front() call needs the empty check before it; an empty path falls through and yields the
    // working folder with a slash at its end.
    if (!native.empty() && native.front() == '/') return native;
    std::string folder = sys::CurrentFolder();
    return folder.back() == '/' ? folder + native : folder + "/" + native;
}

Outcome OpenScript(const std::string& scriptPath, const std::string& workingFolder, OwnerWindow) {
    std::optional<std::string> terminal = FindTerminal();
    if (!terminal) {
        return Outcome::Fail("No terminal program was found to run " + scriptPath +
                             " (neither x-terminal-emulator nor xterm).\nPlease install the package \"xterm\".");
    }
    std::optional<std::string> kvbat = FindKvbat();
    if (!kvbat) return Outcome::Fail(std::string(kNoKvbat) + "\nIt is needed to run " + scriptPath + ".");
    // Both terminals take the program and its arguments as separate words after -e.
    std::vector<std::string> arguments = {*terminal, "-e", *kvbat, AbsoluteNativePath(scriptPath)};
    // The script path was made absolute above because the terminal starts in workingFolder, where
    // a relative path would name another file.
    Outcome started = sys::StartDetached(*terminal, arguments, AbsoluteNativePath(workingFolder));
    if (!started) return Outcome::Fail("Couldn't start " + *terminal + ": " + started.Why());
    return started;
}

Outcome OpenFolder(const std::string& folder, OwnerWindow) {
    std::optional<std::string> opener = sys::FindOnPath("xdg-open");
    if (!opener) {
        return Outcome::Fail("Couldn't open " + folder +
                             ": xdg-open was not found.\nPlease install the package \"xdg-utils\".");
    }
    // The folder to open is an argument, not the place to run in, so xdg-open simply keeps the
    // current folder.
    Outcome started = sys::StartDetached(*opener, {*opener, AbsoluteNativePath(folder)}, sys::CurrentFolder());
    if (!started) return Outcome::Fail("Couldn't start " + *opener + ": " + started.Why());
    return started;
}

Result<int> RunScriptHere(const std::string& scriptPath, const std::string& workingFolder, bool haltOnError) {
    std::optional<std::string> kvbat = FindKvbat();
    if (!kvbat) return Result<int>::Fail(kNoKvbat);
    sys::ProcessRequest request;
    request.program = *kvbat;
    request.arguments = {*kvbat};
    // The option has to stand before the script, as kvbat's command line is "kvbat
    // [--halt-on-error] SCRIPT".
    if (haltOnError) request.arguments.push_back("--halt-on-error");
    request.arguments.push_back(AbsoluteNativePath(scriptPath));
    request.workingFolder = AbsoluteNativePath(workingFolder);
    request.environment = sys::CurrentEnvironment();
    sys::ProcessResult result = sys::RunProcess(request);
    if (!result.started) return Result<int>::Fail("Couldn't start " + *kvbat + ": " + result.startError);
    // Any exit status, zero or not, is returned as a value; a failed Result means that the script
    // was not run.
    return result.exitStatus;
}

}  // namespace kvwexel
