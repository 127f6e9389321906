// The second pass over a script line, after percent expansion: '^' escapes
// and double quotes, the separators "&", "&&" and "||", redirections, '@'
// and labels. Also the ways the interpreter later cuts a command's text into
// words: the command word, the words of a built-in command, and the
// arguments a program receives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvbat {

// How a command depends on the one before it on the same line.
enum class Connector { First, Always, IfSuccess, IfFailure };  // -, "&", "&&", "||"

struct Redirection {
    enum class Kind { Write, Append, Read, Duplicate };
    int handle = 1;  // 0 stdin, 1 stdout, 2 stderr, ...
    Kind kind = Kind::Write;
    std::string target;    // as written, quotes kept (not for Duplicate)
    int duplicateOf = -1;  // for Duplicate: the handle after "&"
};

struct ParsedCommand {
    Connector connector = Connector::First;
    bool quiet = false;  // written with a leading '@': not echoed
    std::string text;    // escapes removed, quotes kept, redirections taken out
    std::vector<Redirection> redirections;
};

struct ParsedLine {
    bool isLabel = false;    // ":name" lines are skipped
    bool continues = false;  // ends in an unescaped '^': the next line joins it
    std::string error;       // non-empty: the line cannot run, this says why
    std::vector<ParsedCommand> commands;
};

ParsedLine ParseLine(std::string_view expandedLine);

// A command the interpreter carries out itself (whether kvbat has it or not).
bool IsInternalCommand(std::string_view name);

// The characters the interpreter skips between words.
bool IsTokenDelimiter(char c);

struct CommandWord {
    std::string word;  // as written, quotes kept
    std::string rest;  // everything after it, starting with the separator
};

// Cuts the command word off a command's text. A built-in name followed
// directly by one of . / \ : [ ] + ( ends there ("echo." "cd..").
CommandWord SplitCommandWord(std::string_view text);

std::string RemoveQuotes(std::string_view text);

// Words of a built-in command: split at delimiters outside quotes, quotes
// removed, empty words dropped.
std::vector<std::string> SplitBuiltinWords(std::string_view text);

// Arguments as the Microsoft C runtime splits a command line: blanks and
// tabs separate, quotes group (a doubled quote inside quotes is a literal
// quote), backslashes escape only a following quote.
std::vector<std::string> SplitProgramArguments(std::string_view text);

// The command as the interpreter shows it when echo is on: its text, then
// each redirection as " 1>target".
std::string EchoForm(const ParsedCommand& command);

// A whole line in that form, commands joined by their separators.
std::string EchoForm(const ParsedLine& line);

}  // namespace kvbat
