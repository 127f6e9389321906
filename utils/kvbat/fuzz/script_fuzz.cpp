// libFuzzer target: kvbat's reading of a script, as far as the plan of a dry
// run (nothing is run, no file is made). The first byte picks:
//   even: the rest is a script, run dry in a folder of its own: every line
//         read, expanded, parsed, its redirections taken apart, its command
//         word resolved and its plan printed (to the null device). The
//         script is named "script", which names no program, so it cannot
//         start itself (64 runs of the same lines find nothing new); the
//         batch file it can start is other.bat, of one line.
//   odd:  the rest is a word written in double quotes after a command: the
//         quoted word stays one word through expansion, the line's parse,
//         and the splits of a built-in's words and of a program's
//         arguments, and loses only its quotes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kvbat/batch_runner.h"
#include "kvbat/line_parser.h"
#include "kvbat/percent_expansion.h"
#include "kvbat/script_reader.h"
#include "sys/fs.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;
using fuzz::ScratchFolder;

using namespace kvbat;

struct Sandbox {
    std::string folder;
    std::FILE* null;
};

const Sandbox& TheSandbox() {
    static const ScratchFolder scratch("script_fuzz");
    static const Sandbox sandbox = [] {
        Check(sys::ReplaceFileAtomically(scratch.Path() + "/other.bat", "@echo chained %0 %1\r\n"));
        std::FILE* null = std::fopen("/dev/null", "r+");
        Check(null != nullptr);
        return Sandbox{scratch.Path(), null};
    }();
    return sandbox;
}

void RunDry(std::string_view script) {
    const Sandbox& sandbox = TheSandbox();
    Check(sys::ReplaceFileAtomically(sandbox.folder + "/script", script));
    char path[] = "PATH=C:\\tools;.\\bin";
    char* environment[] = {path, nullptr};
    BatchState state;
    state.variables = Variables::FromEnvironment(environment);
    state.currentFolder = sandbox.folder;
    state.console = {sandbox.null, sandbox.null, sandbox.null};
    BatchRunner runner(RunOptions{false, true}, std::move(state), std::nullopt);
    int status = runner.Run("script");
    Check(status == 0 || status == 1);
}

// No quote, no line end, no '%' (expansion is the first pass), and no
// backslash before the closing quote (the C runtime's escape).
std::string QuotableWord(std::string_view text) {
    std::string word;
    for (char c : text) {
        if (c != '"' && c != '\r' && c != '\n' && c != '%' && c != '\0') word += c;
    }
    while (!word.empty() && word.back() == '\\') word.pop_back();
    return word;
}

void CheckQuotedWord(std::string_view text) {
    std::string word = QuotableWord(text);
    std::string line = "tool \"" + word + "\"";
    auto lookup = [](std::string_view) { return std::optional<std::string>("x y"); };
    Expansion expanded = ExpandPercents(line, lookup, {"script"}, kMaxLineLength);
    Check(!expanded.tooLong || line.size() > kMaxLineLength);
    if (expanded.tooLong) return;
    Check(expanded.text == line);
    ParsedLine parsed = ParseLine(expanded.text);
    Check(parsed.error.empty() && !parsed.continues && !parsed.isLabel);
    Check(parsed.commands.size() == 1);
    Check(parsed.commands[0].redirections.empty());
    CommandWord split = SplitCommandWord(parsed.commands[0].text);
    Check(split.word == "tool");
    Check(SplitProgramArguments(split.rest) == std::vector<std::string>{word});
    std::vector<std::string> builtinWords = SplitBuiltinWords(split.rest);
    Check(builtinWords.size() == (word.empty() ? 0u : 1u));
    if (!word.empty()) Check(builtinWords[0] == word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        CheckQuotedWord(text);
    } else {
        RunDry(text);
    }
    return 0;
}
