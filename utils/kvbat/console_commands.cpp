/*
 * Implements the built-ins that print, wait for a key or change the script's variables and echo
 * switch. Each parses the raw text after its command word, writes to the streams it is given,
 * which may be redirected, and reports failure through its result. Changes go into the shared
 * BatchState, where later lines see them.
 */
#include "kvbat/console_commands.h"

#include <termios.h>
#include <unistd.h>

#include <string>

#include "kvbat/line_parser.h"
#include "sys/fs.h"

namespace kvbat {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

void Print(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

void PrintLine(std::FILE* stream, std::string_view text) {
    Print(stream, text);
    std::fputc('\n', stream);
}

// Waits for one key press without echoing it.
void WaitForKey(std::FILE* in) {
    int fd = fileno(in);
    termios saved;
    if (tcgetattr(fd, &saved) != 0) return;
    termios raw = saved;
    // Without ICANON a key arrives without Enter. VMIN 1 and VTIME 0 make the read block until one
    // byte is there.
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    char key;
    ssize_t ignored = read(fd, &key, 1);
    (void)ignored;
    // The terminal keeps its settings beyond this call, so they must be put back or it would stay
    // without echo.
    tcsetattr(fd, TCSANOW, &saved);
}

}  // namespace

bool RunEcho(std::string_view rest, BatchState& state, const Streams& streams) {
    // "echo" and "echo   " report the switch, while "echo." goes on to print an empty line. Past
    // this test rest holds at least one character, which the code below needs.
    if (Trimmed(rest).empty() && (rest.empty() || IsBlank(rest.front()))) {
        PrintLine(streams.out, state.echoOn ? "ECHO is on." : "ECHO is off.");
        return true;
    }
    // The first character after "echo" only separates ("echo." "echo x").
    std::string_view text = rest.substr(1);
    // Only a blank makes on and off a switch: "echo.on" prints "on".
    if (IsBlank(rest.front())) {
        if (sys::EqualsIgnoreCase(Trimmed(text), "on")) {
            state.echoOn = true;
            return true;
        }
        if (sys::EqualsIgnoreCase(Trimmed(text), "off")) {
            state.echoOn = false;
            return true;
        }
    }
    PrintLine(streams.out, text);
    return true;
}

bool RunSet(std::string_view rest, BatchState& state, const Streams& streams) {
    std::string_view text = rest;
    while (!text.empty() && IsTokenDelimiter(text.front()) && text.front() != '=') text.remove_prefix(1);
    if (!text.empty() && text.front() == '/') {
        PrintLine(streams.err, "kvbat: set /A and set /P are not supported");
        return false;
    }
    // set "NAME=value": the value ends at the last quote; the rest is ignored.
    if (!text.empty() && text.front() == '"') {
        // With "A=b" tail, the text becomes A=b. Without a closing quote everything after the
        // first one is kept.
        text.remove_prefix(1);
        size_t lastQuote = text.rfind('"');
        if (lastQuote != std::string_view::npos) text = text.substr(0, lastQuote);
    }
    // The first '=' divides, so A=b=c gives A the value b=c. Without any, the text is a name
    // prefix to list.
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        auto matches = state.variables.WithPrefix(Trimmed(text));
        if (matches.empty()) {
            PrintLine(streams.err, "Environment variable " + std::string(Trimmed(text)) + " not defined");
            return false;
        }
        for (const auto& [name, value] : matches) PrintLine(streams.out, name + "=" + value);
        return true;
    }
    // Leading '=' was kept by the delimiter loop above so that an empty name is caught here.
    if (equals == 0) {
        PrintLine(streams.err, kSyntaxError);
        return false;
    }
    state.variables.Set(text.substr(0, equals), std::string(text.substr(equals + 1)));
    return true;
}

bool RunPath(std::string_view rest, BatchState& state, const Streams& streams) {
    std::string_view text = rest;
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '=')) text.remove_prefix(1);
    if (text.empty()) {
        auto path = state.variables.Get("PATH");
        PrintLine(streams.out, path ? "PATH=" + *path : std::string("No Path"));
        return true;
    }
    // A lone ";" empties PATH; path with nothing after it only shows the value.
    state.variables.Set("PATH", Trimmed(text) == ";" ? std::string() : std::string(text));
    return true;
}

bool RunPause(std::string_view, BatchState&, const Streams& streams) {
    Print(streams.out, "Press any key to continue . . . ");
    // The prompt has no line end, so it could otherwise stay in the buffer during the wait.
    std::fflush(streams.out);
    // With input from a file or pipe there is no key to wait for; the script goes on and that
    // input is left unread.
    if (isatty(fileno(streams.in))) WaitForKey(streams.in);
    std::fputc('\n', streams.out);
    return true;
}

bool RunRem(std::string_view, BatchState&, const Streams&) { return true; }

}  // namespace kvbat
