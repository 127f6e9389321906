#include "sys/program_arguments.h"

#include <windows.h>

#include "sys/win32_text.h"

namespace sys {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

// The rules of the shell's CommandLineToArgvW, which the tool set used to
// call: linking the shell for it loads the window libraries too, a good part
// of every start (under wine about half of a console program's).
std::vector<std::wstring> SplitCommandLine(std::wstring_view line) {
    std::vector<std::wstring> words;
    std::size_t at = 0;
    // The program's name: up to the next quote when it starts with one, else
    // up to the first blank; a backslash is a plain character there.
    std::wstring name;
    if (at < line.size() && line[at] == L'"') {
        for (++at; at < line.size() && line[at] != L'"'; ++at) name += line[at];
        if (at < line.size()) ++at;
    } else {
        for (; at < line.size() && !IsBlank(line[at]); ++at) name += line[at];
    }
    words.push_back(std::move(name));
    while (at < line.size() && IsBlank(line[at])) ++at;
    // The other words. Backslashes count only before a quote: 2n of them and
    // a quote give n backslashes and open or close a quoted part, 2n + 1 give
    // n backslashes and a literal quote. Inside a quoted part, a quote that
    // follows the closing one gives a literal quote, and so does every third
    // quote of a longer run.
    if (at == line.size()) return words;
    std::wstring word;
    std::size_t backslashes = 0;
    int quotes = 0;  // odd: inside a quoted part
    while (at < line.size()) {
        wchar_t c = line[at];
        if (IsBlank(c) && quotes == 0) {
            words.push_back(std::move(word));
            word.clear();
            backslashes = 0;
            while (at < line.size() && IsBlank(line[at])) ++at;
            if (at == line.size()) return words;
            continue;
        }
        if (c == L'\\') {
            word += c;
            ++backslashes;
            ++at;
            continue;
        }
        if (c != L'"') {
            word += c;
            backslashes = 0;
            ++at;
            continue;
        }
        word.erase(word.size() - backslashes / 2);
        if (backslashes % 2 == 0) {
            ++quotes;
        } else {
            word.back() = L'"';
        }
        backslashes = 0;
        for (++at; at < line.size() && line[at] == L'"'; ++at) {
            if (++quotes == 3) {
                word += L'"';
                quotes = 0;
            }
        }
        if (quotes == 2) quotes = 0;
    }
    words.push_back(std::move(word));
    return words;
}

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::wstring> words = SplitCommandLine(GetCommandLineW());
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < words.size(); ++i) arguments.push_back(Narrow(words[i]));
    return arguments;
}

}  // namespace sys
