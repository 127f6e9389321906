/*
 * Scans an expanded line character by character into commands with their text, connector and
 * redirections, and cuts a command's text into words. ParseLine runs one LineScanner, whose Step
 * loop ends when the text runs out or an error is set, before Finish tidies the command list. The
 * splitters take text in which escapes are already resolved but quotes remain, so each of them
 * tracks quotes again. EchoForm joins the parts back together for display.
 */
#include "kvbat/line_parser.h"

#include "sys/fs.h"

namespace kvbat {
namespace {

// The commands the interpreter carries out itself (whether kvbat has them
// or not): their names end the command word early, as in "echo." or "cd\".
constexpr std::string_view kInternalCommands[] = {
    "assoc", "break",    "call",  "cd",    "chdir",  "cls",   "color", "copy", "date",   "del",    "dir",
    "echo",  "endlocal", "erase", "exit",  "for",    "ftype", "goto",  "if",   "md",     "mkdir",  "mklink",
    "move",  "path",     "pause", "popd",  "prompt", "pushd", "rd",    "rem",  "ren",    "rename", "rmdir",
    "set",   "setlocal", "shift", "start", "time",   "title", "type",  "ver",  "verify", "vol"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDelimiters(std::string_view text, size_t pos) {
    while (pos < text.size() && IsTokenDelimiter(text[pos])) ++pos;
    return pos;
}

// A "rem" command word: the rest of the line is a comment, not parsed.
bool StartsWithRem(std::string_view text) {
    if (text.size() < 3 || !sys::EqualsIgnoreCase(text.substr(0, 3), "rem")) return false;
    return text.size() == 3 || IsTokenDelimiter(text[3]);
}

// Holds a view of the line, so the text must outlive the scanner, and pos_ is never reset, so one
// scanner serves one Scan. A Step must move pos_ forward or set an error, or the loop in Scan
// would not end.
class LineScanner {
public:
    explicit LineScanner(std::string_view line) : line_(line) {}

    ParsedLine Scan() {
        StartCommand(Connector::First);
        size_t start = SkipDelimiters(line_, 0);
        if (start < line_.size() && line_[start] == ':') {
            result_.isLabel = true;
            return result_;
        }
        while (pos_ < line_.size() && result_.error.empty()) Step();
        Finish();
        return result_;
    }

private:
    ParsedCommand& Current() { return result_.commands.back(); }

    void StartCommand(Connector connector) {
        result_.commands.push_back({});
        Current().connector = connector;
        atCommandStart_ = true;
        handleDigitBefore_ = false;
    }

    // Leading delimiters and '@' signs of a command are not part of it.
    bool SkipCommandPrefix() {
        while (pos_ < line_.size() && (IsTokenDelimiter(line_[pos_]) || line_[pos_] == '@')) {
            if (line_[pos_] == '@') Current().quiet = true;
            ++pos_;
        }
        atCommandStart_ = false;
        if (pos_ >= line_.size()) return false;
        if (line_[pos_] == '(') {
            result_.error = "kvbat: command blocks in parentheses are not supported";
            return false;
        }
        // Taking the text whole keeps '&', '>' and '^' in a remark from being acted on: "rem a &
        // b" stays one command.
        if (result_.commands.size() == 1 && StartsWithRem(line_.substr(pos_))) {
            Current().text = std::string(line_.substr(pos_));
            pos_ = line_.size();
            return false;
        }
        return true;
    }

    void Step() {
        if (atCommandStart_ && !SkipCommandPrefix()) return;
        char c = line_[pos_];
        if (c == '"') {
            inQuotes_ = !inQuotes_;
            Append(c);
            ++pos_;
        } else if (inQuotes_) {
            Append(c);
            ++pos_;
        } else if (c == '^') {
            if (pos_ + 1 < line_.size()) {
                // The escaped character is appended without being looked at and without the handle
                // mark, so "^&" is plain text and "echo ^2>a" does not redirect handle 2.
                Append(line_[pos_ + 1]);
                pos_ += 2;
            } else {
                result_.continues = true;
                ++pos_;
            }
        } else if (c == '&' || c == '|') {
            Separator(c);
        } else if (c == '>' || c == '<') {
            RedirectionAt(c);
        } else {
            Append(c, IsDigit(c));
            ++pos_;
        }
    }

    // Each append sets the mark anew, so a digit counts as a handle only when it is the last
    // character before the '>' or '<'.
    void Append(char c, bool mayBeHandle = false) {
        Current().text += c;
        handleDigitBefore_ = mayBeHandle;
    }

    void Separator(char c) {
        bool doubled = pos_ + 1 < line_.size() && line_[pos_ + 1] == c;
        if (c == '|' && !doubled) {
            result_.error = "kvbat: pipes ('|') are not supported";
            return;
        }
        std::string op = doubled ? std::string(2, c) : std::string(1, c);
        if (IsEmpty(Current())) {
            result_.error = op + " was unexpected at this time.";
            return;
        }
        pos_ += op.size();
        StartCommand(c == '|' ? Connector::IfFailure : doubled ? Connector::IfSuccess : Connector::Always);
    }

    void RedirectionAt(char c) {
        Redirection redirection;
        redirection.handle = c == '<' ? 0 : 1;
        if (handleDigitBefore_) {
            // The digit went into the text before the '>' was seen, so it is taken back out: "echo
            // 2>a" gives handle 2 and the text "echo ". One digit is used, so "12>a" leaves "1" in
            // the text.
            redirection.handle = Current().text.back() - '0';
            Current().text.pop_back();
        }
        ++pos_;
        if (c == '>' && pos_ < line_.size() && line_[pos_] == '>') {
            redirection.kind = Redirection::Kind::Append;
            ++pos_;
        } else {
            redirection.kind = c == '<' ? Redirection::Kind::Read : Redirection::Kind::Write;
        }
        // "2>&1" gives handle 2 and duplicateOf 1. An '&' with no digit after it goes to the other
        // branch, where it ends the target at once and causes the syntax error.
        if (pos_ + 1 < line_.size() && line_[pos_] == '&' && IsDigit(line_[pos_ + 1])) {
            redirection.kind = Redirection::Kind::Duplicate;
            redirection.duplicateOf = line_[pos_ + 1] - '0';
            pos_ += 2;
        } else {
            while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
            redirection.target = ReadTarget();
            if (redirection.target.empty()) {
                result_.error = "The syntax of the command is incorrect.";
                return;
            }
        }
        // After "12>a" the text still ends in '1'; without this reset a following ">b" would take
        // that digit as its handle.
        handleDigitBefore_ = false;
        Current().redirections.push_back(std::move(redirection));
    }

    // A file name after '>' or '<': up to a blank or a special character
    // outside quotes; '^' escapes as anywhere else.
    std::string ReadTarget() {
        // Inside quotes, blanks, '&' and '^' are ordinary characters. Outside them, the character
        // after a '^' is appended untested, so "a^&b" gives the single name "a&b".
        std::string target;
        bool quoted = false;
        while (pos_ < line_.size()) {
            char c = line_[pos_];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (IsBlank(c) || c == '&' || c == '|' || c == '<' || c == '>')) {
                break;
            } else if (!quoted && c == '^' && pos_ + 1 < line_.size()) {
                c = line_[++pos_];
            }
            target += c;
            ++pos_;
        }
        return target;
    }

    // A command made of redirections alone counts as present, so ">a & b" is accepted, while "& b"
    // fails because nothing stands before the '&'.
    static bool IsEmpty(const ParsedCommand& command) {
        return SkipDelimiters(command.text, 0) == command.text.size() && command.redirections.empty();
    }

    void Finish() {
        // A separator at the very end leaves an empty command behind.
        if (result_.commands.size() > 1 && IsEmpty(Current())) result_.commands.pop_back();
        if (result_.commands.size() == 1 && IsEmpty(Current())) result_.commands.clear();
        // An error found late in the line also drops the commands before it, so "echo a | b"
        // leaves none to run.
        if (!result_.error.empty()) result_.commands.clear();
    }

    std::string_view line_;
    size_t pos_ = 0;
    bool inQuotes_ = false;
    bool atCommandStart_ = true;
    bool handleDigitBefore_ = false;
    ParsedLine result_;
};

std::string RedirectionText(const Redirection& r) {
    std::string text = " " + std::to_string(r.handle);
    switch (r.kind) {
        case Redirection::Kind::Write:
            return text + ">" + r.target;
        case Redirection::Kind::Append:
            return text + ">>" + r.target;
        case Redirection::Kind::Read:
            return text + "<" + r.target;
        case Redirection::Kind::Duplicate:
            return text + ">&" + std::to_string(r.duplicateOf);
    }
    return text;
}

}  // namespace

bool IsTokenDelimiter(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=' || c == '\v' || c == '\f';
}

bool IsInternalCommand(std::string_view name) {
    for (std::string_view known : kInternalCommands) {
        if (sys::EqualsIgnoreCase(name, known)) return true;
    }
    return false;
}

ParsedLine ParseLine(std::string_view expandedLine) { return LineScanner(expandedLine).Scan(); }

CommandWord SplitCommandWord(std::string_view text) {
    size_t start = SkipDelimiters(text, 0);
    size_t end = start;
    bool quoted = false;
    while (end < text.size() && (quoted || !IsTokenDelimiter(text[end]))) {
        if (text[end] == '"') quoted = !quoted;
        ++end;
    }
    std::string_view word = text.substr(start, end - start);
    // For "echo.hi" the cut is at 4 and "echo" is built in, so the word is "echo" and the rest
    // ".hi". "tool.exe" stays whole because "tool" is not in the list.
    size_t cut = word.find_first_of("./\\:[]+(");
    if (cut != std::string_view::npos && cut > 0 && IsInternalCommand(word.substr(0, cut))) end = start + cut;
    return {std::string(text.substr(start, end - start)), std::string(text.substr(end))};
}

std::string RemoveQuotes(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c != '"') result += c;
    }
    return result;
}

// Quotes toggle without ending a word, so a"b c"d gives the single word ab cd.
std::vector<std::string> SplitBuiltinWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && IsTokenDelimiter(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::vector<std::string> SplitProgramArguments(std::string_view text) {
    std::vector<std::string> arguments;
    size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i >= text.size()) break;
        std::string argument;
        bool quoted = false;
        while (i < text.size() && (quoted || !IsBlank(text[i]))) {
            size_t backslashes = 0;
            while (i < text.size() && text[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                // Before a quote each pair of backslashes becomes one, and an odd one left over
                // makes the quote literal: \" gives a quote character, while \\" gives one
                // backslash and a quote that opens or closes.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                    // The quoted state stays on, and i passes the first quote here and the second
                    // at the shared step below, so "a""b" gives a"b.
                    argument += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(backslashes, '\\');
                if (i < text.size() && (quoted || !IsBlank(text[i]))) argument += text[i++];
            }
        }
        // Stored even when empty, so a bare "" in the text reaches the program as an empty
        // argument.
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string EchoForm(const ParsedCommand& command) {
    std::string text = command.text;
    // Redirections follow the text wherever they stood in the line: "echo hi>a b" shows as "echo
    // hi b 1>a".
    for (const Redirection& r : command.redirections) text += RedirectionText(r);
    return text;
}

std::string EchoForm(const ParsedLine& line) {
    std::string text;
    for (const ParsedCommand& command : line.commands) {
        // The connector is kept with the later of the two commands, so it is written before that
        // command's text. The '@' of a quiet command is not put back.
        switch (command.connector) {
            case Connector::First:
                break;
            case Connector::Always:
                text += " & ";
                break;
            case Connector::IfSuccess:
                text += " && ";
                break;
            case Connector::IfFailure:
                text += " || ";
                break;
        }
        text += EchoForm(command);
    }
    return text;
}

}  // namespace kvbat
