// Processes on Windows: CreateProcessW with a command line quoted so that
// the program's C runtime splits it back into the same words.
#include "sys/process.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <cstdlib>

#include "sys/fs.h"
#include "sys/win32_text.h"

namespace sys {
namespace {

// One word of a command line as the C runtime reads it back: quoted when it
// holds a blank, a tab or a quote (or is empty); backslashes doubled where
// they precede a quote.
void AppendQuotedWord(std::wstring& line, const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) {
        line += word;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // The backslashes are held back until the character after them is known. Before a quote, n
        // of them become 2n + 1, so a\"b is written as a\\\"b inside the outer quotes; before any
        // other character they are written as they were.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring CommandLine(const std::vector<std::string>& arguments) {
    std::wstring line;
    for (const std::string& argument : arguments) {
        // After the first word the line is never empty, as even an empty word adds two quotes, so
        // no separating blank is lost.
        if (!line.empty()) line += L' ';
        AppendQuotedWord(line, Widen(argument));
    }
    return line;
}

// "NAME=value\0...\0\0", as CreateProcessW takes it.
std::wstring EnvironmentBlock(const std::vector<std::string>& environment) {
    std::wstring block;
    for (const std::string& variable : environment) {
        block += Widen(variable);
        block += L'\0';
    }
    // Ends the list. With no variables this is the block's one written zero, and the string's own
    // terminator behind it serves as the second.
    block += L'\0';
    return block;
}

// An inheritable copy of a C runtime descriptor's handle for the child.
HANDLE InheritableHandle(int descriptor) {
    // The runtime keeps the original handle, which must not be closed here; the copy is the
    // caller's to close.
    HANDLE original = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    HANDLE copy = nullptr;
    // A failure gives null, which RunProcess passes on as that standard handle and skips when it
    // closes the copies.
    if (original == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

}  // namespace

ProcessResult RunProcess(const ProcessRequest& request) {
    ProcessResult result;
    // Writes out what this program still holds in its own buffers, so that it comes before the
    // child's output where both go to the same place.
    std::fflush(nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    HANDLE handles[3];
    // The order is input, output, error, as the three assignments below take them.
    for (int i = 0; i < 3; ++i) handles[i] = InheritableHandle(request.standardHandles[i]);
    startup.hStdInput = handles[0];
    startup.hStdOutput = handles[1];
    startup.hStdError = handles[2];
    std::wstring commandLine = CommandLine(request.arguments);
    std::wstring environment = EnvironmentBlock(request.environment);
    std::wstring folder = Widen(request.workingFolder);
    PROCESS_INFORMATION process{};
    // Handle inheritance must be on for the three copies to reach the child. The command line is
    // passed through data() because CreateProcessW may write into that buffer. The program is
    // named apart from it, so the first argument is only what the child sees as its own name.
    BOOL started = CreateProcessW(Widen(request.program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                  CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                  folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    // Taken at once, because the CloseHandle calls below may replace the thread's last error.
    DWORD startError = GetLastError();
    // The child has its own handles by now. A copy left open here would keep a pipe's write end
    // alive, and its reader would never see the end.
    for (HANDLE handle : handles) {
        if (handle) CloseHandle(handle);
    }
    if (!started) {
        result.startError = SystemErrorText(startError);
        return result;
    }
    CloseHandle(process.hThread);
    // The exit code is final only once the process has ended, so the wait, which has no time
    // limit, comes before it is asked for.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    result.started = true;
    // Codes above 0x7FFFFFFF turn negative: an access violation, 0xC0000005, arrives as
    // -1073741819.
    result.exitStatus = static_cast<int>(exitCode);
    return result;
}

Outcome StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = CommandLine(arguments);
    const std::wstring folder = Widen(workingFolder);
    PROCESS_INFORMATION process{};
    // Unlike RunProcess this passes on no handles and gives the child this program's own
    // environment, by the null block. Success says only that the process was created, not how it
    // fares.
    if (!CreateProcessW(Widen(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        return Outcome::Fail(SystemErrorText(GetLastError()));
    }
    // Closing the handles does not end the process; it only gives up this program's hold on it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return Outcome::Success();
}

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> variables;
    wchar_t* block = GetEnvironmentStringsW();
    if (!block) return variables;
    // The entries lie one behind the other, each with its own zero; an empty entry marks the end.
    for (const wchar_t* variable = block; *variable; variable += wcslen(variable) + 1) {
        // Entries such as "=C:=C:\..." keep the current folders of drives.
        if (variable[0] != L'=') variables.push_back(Narrow(variable));
    }
    FreeEnvironmentStringsW(block);
    return variables;
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    std::wstring wideName = Widen(name);
    // Without a buffer the call gives the size including the final zero: 4 for "abc", 1 for a
    // variable that is set but empty. Zero therefore means that there is none.
    DWORD length = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (length == 0) return std::nullopt;
    std::wstring value(length, L'\0');
    length = GetEnvironmentVariableW(wideName.c_str(), value.data(), length);
    // The second call counts without the final zero, so "abc" shrinks from 4 characters to 3.
    value.resize(length);
    return Narrow(value);
}

std::optional<std::string> FindOnSearchPath(std::string_view name, std::string_view searchPath) {
    std::size_t pos = 0;
    // The last entry has no separator behind it, so its end is the text's size and pos then moves
    // one past that, which ends the loop. An empty search path takes one round and finds nothing.
    while (pos <= searchPath.size()) {
        std::size_t end = std::min(searchPath.find(kSearchPathSeparator, pos), searchPath.size());
        std::string folder;
        for (char c : searchPath.substr(pos, end - pos)) {
            if (c != '"') folder += c;
        }
        // An empty entry is passed over and does not stand for the current folder.
        if (!folder.empty()) {
            std::string base = folder + (folder.back() == '\\' || folder.back() == '/' ? "" : "\\") + std::string(name);
            // The name is tried as given first, so one that already has its extension is found
            // without adding another; .exe goes before .com within a folder, and an earlier folder
            // wins over a later one.
            for (const char* extension : {"", ".exe", ".com"}) {
                if (IsProgramFile(base + extension)) return base + extension;
            }
        }
        pos = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> FindOnPath(std::string_view name) {
    // An unset PATH counts as an empty one: nothing is found.
    return FindOnSearchPath(name, EnvironmentVariable("PATH").value_or(""));
}

std::string OwnProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return "";
        // A path that does not fit is cut and fills the whole buffer, so only a length below the
        // size proves it complete. Otherwise the buffer doubles, from 260 to 520 and on, and the
        // call is repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string own = Narrow(path);
    // The folder comes without its last separator: C:\kv\tool.exe gives C:\kv.
    return own.substr(0, own.find_last_of("\\/"));
}

}  // namespace sys
