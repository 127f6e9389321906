/*
 * Finds the programs a hand-over needs and starts them with argument vectors. A script goes either
 * to a terminal window that is started detached, or to kvbat run directly, whose exit status comes
 * back to the caller. Each route looks its program up first and returns a failure text for the
 * user when it is not found. Paths are made absolute before they are passed on, since the started
 * program may run in another folder.
 */
#include "kv_wexel/platform/hand_over.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "kv_wexel/platform/detached_process.h"
#include "kvbat/process_runner.h"
#include "kvbat/program_lookup.h"
#include "sys/fs.h"

extern char** environ;

namespace kvwexel {

namespace {

std::optional<std::string> FindOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    // getenv gives null when PATH is unset, and a null pointer must not become a string, so an
    // empty list stands in for it.
    return kvbat::FindOnLinuxPath(name, path ? path : "");
}

std::string OwnFolder() {
    std::string link(4096, '\0');
    // readlink returns a length and writes no terminating zero, so the buffer is cut to that
    // length below. An error gives an empty folder, which makes FindKvbat go on to PATH.
    ssize_t length = readlink("/proc/self/exe", link.data(), link.size());
    if (length <= 0) return "";
    link.resize(static_cast<std::size_t>(length));
    return link.substr(0, link.rfind('/'));
}

const char* const kNoKvbat = "kvbat was not found beside kv_wexel or on the search path (PATH).";

}  // namespace

std::string AbsoluteNativePath(std::string_view pathText) {
    std::string native = sys::NativePath(pathText);
    if (!native.empty() && native.front() == '/') return native;
    std::string folder = sys::CurrentFolder();
    // The root folder already ends in a slash: "/" and "a.bat" give "/a.bat", while "/home" and
    // "a.bat" give "/home/a.bat".
    return folder.back() == '/' ? folder + native : folder + "/" + native;
}

std::optional<std::string> FindKvbat() {
    if (std::string folder = OwnFolder(); !folder.empty() && sys::IsProgramFile(folder + "/kvbat")) return folder + "/kvbat";
    return FindOnPath("kvbat");
}

std::optional<std::string> FindTerminal() {
    if (std::optional<std::string> terminal = FindOnPath("x-terminal-emulator")) return terminal;
    return FindOnPath("xterm");
}

Outcome RunScriptInTerminal(const std::string& scriptPath, const std::string& workingFolder) {
    std::optional<std::string> terminal = FindTerminal();
    if (!terminal) {
        return Outcome::Failure("No terminal program was found to run " + scriptPath +
                                " (neither x-terminal-emulator nor xterm).\nPlease install the package \"xterm\".");
    }
    std::optional<std::string> kvbat = FindKvbat();
    if (!kvbat) return Outcome::Failure(std::string(kNoKvbat) + "\nIt is needed to run " + scriptPath + ".");
    // Both terminals take the program and its arguments as separate words after -e.
    std::vector<std::string> arguments = {*terminal, "-e", *kvbat, AbsoluteNativePath(scriptPath)};
    Outcome started = StartDetached(*terminal, arguments, AbsoluteNativePath(workingFolder));
    if (!started) return Outcome::Failure("Couldn't start " + *terminal + ": " + started.why());
    return started;
}

Outcome OpenFolderOnDesktop(const std::string& folder) {
    std::optional<std::string> opener = FindOnPath("xdg-open");
    if (!opener) {
        return Outcome::Failure("Couldn't open " + folder +
                                ": xdg-open was not found.\nPlease install the package \"xdg-utils\".");
    }
    Outcome started = StartDetached(*opener, {*opener, AbsoluteNativePath(folder)}, sys::CurrentFolder());
    if (!started) return Outcome::Failure("Couldn't start " + *opener + ": " + started.why());
    return started;
}

Result<int> RunScriptHere(const std::string& scriptPath, const std::string& workingFolder, bool haltOnError) {
    std::optional<std::string> kvbat = FindKvbat();
    if (!kvbat) return Result<int>::Failure(kNoKvbat);
    kvbat::ProcessRequest request;
    request.program = *kvbat;
    // The first argument is the program's own name by convention, so the option and the script
    // follow it.
    request.arguments = {*kvbat};
    if (haltOnError) request.arguments.push_back("--halt-on-error");
    request.arguments.push_back(AbsoluteNativePath(scriptPath));
    request.workingFolder = AbsoluteNativePath(workingFolder);
    // environ ends with a null pointer, which stops the loop.
    for (char** variable = environ; *variable; ++variable) request.environment.push_back(*variable);
    kvbat::ProcessResult result = kvbat::RunProcess(request);
    if (!result.started) return Result<int>::Failure("Couldn't start " + *kvbat + ": " + result.startError);
    // A script that fails is still a successful Result here: its status is the value, and Failure
    // is kept for a kvbat that was missing or did not start.
    return result.exitStatus;
}

}  // namespace kvwexel
