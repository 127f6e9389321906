/*
 * Pins down how a script line, already percent-expanded, is cut into commands, words and
 * redirections. ParseLine is checked through its fields and through EchoForm, which turns the
 * result back into text, while SplitBuiltinWords and SplitProgramArguments are checked on plain
 * strings. Two tables feed loops, so a further case of those kinds needs just a new row.
 */
#include "kvbat/line_parser.h"

#include <gtest/gtest.h>

namespace kvbat {
namespace {

// Error rows leave firstWord and firstRest empty, since the test does not read them for such
// lines.
struct ParseCase {
    const char* line;
    // The echo form spells out the handle and puts a space before the redirection: "type<in.txt"
    // becomes "type 0<in.txt".
    const char* echoForm;  // the whole line as echoed, or the error
    const char* firstWord;
    // Taken from the first command only, without its redirections: "echo x2>err.txt" leaves " x",
    // the 2 having become the handle.
    const char* firstRest;
};

// Lines after percent expansion; what the interpreter makes of them.
const ParseCase kParseCases[] = {
    {"echo hello", "echo hello", "echo", " hello"},
    {"  @echo off", "echo off", "echo", " off"},
    {"echo.", "echo.", "echo", "."},
    {"echo //  NEW", "echo //  NEW", "echo", " //  NEW"},
    {"ECHO:x", "ECHO:x", "ECHO", ":x"},
    {"cd..", "cd..", "cd", ".."},
    {"cd\\games", "cd\\games", "cd", "\\games"},
    {"PATH=C:\\KVtools", "PATH=C:\\KVtools", "PATH", "=C:\\KVtools"},
    {"files\\filescan -f x -fWrite > nul", "files\\filescan -f x -fWrite  1>nul", "files\\filescan", " -f x -fWrite "},
    {"echo a ^& b", "echo a & b", "echo", " a & b"},
    {"echo a ^^ b ^> c", "echo a ^ b > c", "echo", " a ^ b > c"},
    {"echo \"a & b\" ^", "echo \"a & b\" ", "echo", " \"a & b\" "},
    {"echo \"^&\"", "echo \"^&\"", "echo", " \"^&\""},
    {"echo ^\"a & echo b\"", "echo \"a  & echo b\"", "echo", " \"a "},
    {"copy a.txt \"my dir\">>log.txt 2>&1", "copy a.txt \"my dir\"  1>>log.txt 2>&1", "copy", " a.txt \"my dir\" "},
    {"type<in.txt", "type 0<in.txt", "type", ""},
    {"echo x2>err.txt", "echo x 2>err.txt", "echo", " x"},
    {"echo a >\"my file.txt\"", "echo a  1>\"my file.txt\"", "echo", " a "},
    {"mkdir x && echo ok || echo bad", "mkdir x  && echo ok  || echo bad", "mkdir", " x "},
    {"\"C:\\My Tools\\qbsp3\" -chop 256", "\"C:\\My Tools\\qbsp3\" -chop 256", "\"C:\\My Tools\\qbsp3\"", " -chop 256"},
    {"set \"GAMEDIR=C:\\a & b\"", "set \"GAMEDIR=C:\\a & b\"", "set", " \"GAMEDIR=C:\\a & b\""},
    {"echo unbalanced \"quote & more", "echo unbalanced \"quote & more", "echo", " unbalanced \"quote & more"},
    {"rem a > b & c", "rem a > b & c", "rem", " a > b & c"},
    {"echo a | more", "kvbat: pipes ('|') are not supported", "", ""},
    {"&& echo a", "&& was unexpected at this time.", "", ""},
    {"echo a >", "The syntax of the command is incorrect.", "", ""},
    {"(echo a)", "kvbat: command blocks in parentheses are not supported", "", ""},
};

TEST(LineParserTest, TableOfLines) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.line);
        ParsedLine parsed = ParseLine(c.line);
        if (!parsed.error.empty()) {
            EXPECT_EQ(parsed.error, c.echoForm);
            // A line with an error must yield no commands at all, not even those before the error:
            // "echo a | more" gives none.
            EXPECT_TRUE(parsed.commands.empty());
            continue;
        }
        EXPECT_EQ(EchoForm(parsed), c.echoForm);
        // Has to be an ASSERT, since commands[0] below would be out of range on an empty list.
        ASSERT_FALSE(parsed.commands.empty());
        CommandWord split = SplitCommandWord(parsed.commands[0].text);
        EXPECT_EQ(split.word, c.firstWord);
        EXPECT_EQ(split.rest, c.firstRest);
    }
}

TEST(LineParserTest, QuietLabelsBlankLinesAndContinuation) {
    EXPECT_TRUE(ParseLine("@echo off").commands.at(0).quiet);
    EXPECT_FALSE(ParseLine("echo off").commands.at(0).quiet);
    EXPECT_TRUE(ParseLine("  :label").isLabel);
    EXPECT_TRUE(ParseLine("::comment > x").isLabel);
    EXPECT_TRUE(ParseLine("").commands.empty());
    EXPECT_TRUE(ParseLine(" \t ").commands.empty());
    EXPECT_TRUE(ParseLine("@").commands.empty());
    // A final caret asks for the next line; doubled it is an escaped caret, and inside open quotes
    // it is an ordinary character.
    EXPECT_TRUE(ParseLine("echo a ^").continues);
    EXPECT_FALSE(ParseLine("echo a ^^").continues);
    EXPECT_FALSE(ParseLine("echo \"a ^").continues);
}

TEST(LineParserTest, SeparatorsAndRedirectionFields) {
    ParsedLine parsed = ParseLine("a & b && c || d 2>>e.log 1>&2");
    ASSERT_EQ(parsed.commands.size(), 4u);
    EXPECT_EQ(parsed.commands[0].connector, Connector::First);
    EXPECT_EQ(parsed.commands[1].connector, Connector::Always);
    EXPECT_EQ(parsed.commands[2].connector, Connector::IfSuccess);
    EXPECT_EQ(parsed.commands[3].connector, Connector::IfFailure);
    // Both belong to the last command and stay in the order written. Applied in that order, handle
    // 1 copies handle 2 after it has become e.log, so both end up in the file.
    const auto& redirections = parsed.commands[3].redirections;
    ASSERT_EQ(redirections.size(), 2u);
    EXPECT_EQ(redirections[0].handle, 2);
    EXPECT_EQ(redirections[0].kind, Redirection::Kind::Append);
    EXPECT_EQ(redirections[0].target, "e.log");
    EXPECT_EQ(redirections[1].handle, 1);
    EXPECT_EQ(redirections[1].kind, Redirection::Kind::Duplicate);
    EXPECT_EQ(redirections[1].duplicateOf, 2);
}

TEST(LineParserTest, BuiltinWordsDropQuotesAndSplitAtDelimiters) {
    using Words = std::vector<std::string>;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(SplitBuiltinWords(" a b,c;d=e"), (Words{"a", "b", "c", "d", "e"}));
    // Quotes shield delimiters but do not end a word, so the quoted "%a&b" and the "end" right
    // after it join into one.
    EXPECT_EQ(SplitBuiltinWords(" \"C:\\My Maps\\x, y\" \"%a&b\"end"), (Words{"C:\\My Maps\\x, y", "%a&bend"}));
    // Empty quotes give no word here, whereas SplitProgramArguments makes an empty argument of
    // them.
    EXPECT_EQ(SplitBuiltinWords(" \"\"  "), Words{});
}

// Backslashes are special only before a quote: there each pair gives one backslash, and an odd one
// left over makes the quote literal. So two give one backslash and the quote still opens or
// closes, while three give one backslash and a literal quote.
struct ArgumentCase {
    const char* commandLine;
    std::vector<std::string> arguments;
};

// The splitting rules of the Microsoft C runtime.
const ArgumentCase kArgumentCases[] = {
    {"", {}},
    {"  a  b\tc ", {"a", "b", "c"}},
    {"\"a b\" c", {"a b", "c"}},
    {"a\"b c\"d", {"ab cd"}},
    {"\"\"", {""}},
    {"\"a \"\"b\"\" c\"", {"a \"b\" c"}},
    {"a\\\\b", {"a\\\\b"}},
    {"a\\\"b", {"a\"b"}},
    {"a\\\\\"b c\"", {"a\\b c"}},
    {"a\\\\\\\"b", {"a\\\"b"}},
    {"\"C:\\My Maps\\\" x", {"C:\\My Maps\" x"}},
    {"\"unclosed quote & more", {"unclosed quote & more"}},
    {"-r \"C:\\\\My Maps\" -o", {"-r", "C:\\\\My Maps", "-o"}},
    {"trailing\\\\", {"trailing\\\\"}},
};

TEST(LineParserTest, ProgramArgumentsSplitAsTheCRuntime) {
    for (const ArgumentCase& c : kArgumentCases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(SplitProgramArguments(c.commandLine), c.arguments);
    }
}

}  // namespace
}  // namespace kvbat
