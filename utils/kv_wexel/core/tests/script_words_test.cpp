/*
 * Pins down how paths and values are written into batch files so that the command interpreter
 * reads them back literally. The first tests cover the escaping for command words, echo lines and
 * assignments. The others cover the checks that refuse a path which no escaping can carry, or
 * which the script's encoding cannot hold, with a message that names the path.
 */
#include "kv_wexel/core/script_words.h"

#include <gtest/gtest.h>

#include "sys/path_text.h"

namespace kvwexel {
namespace {

// One raw path with its two written forms. They differ because quotes protect a command's
// argument, while echo would print them, so there carets do the escaping.
struct WordCase {
    const char* path;
    const char* commandWord;
    const char* echoText;
};

TEST(ScriptWords, PathsTakeTheirSafeFormInCommandAndEchoLines) {
    // A percent sign is doubled in both forms, as quotes do not stop variable expansion: "/x/100%
    // y" becomes "/x/100%% y", with quotes added only in the command. Commas, semicolons and
    // equals signs split arguments but not echoed text, so only the command form quotes them. An
    // empty path stays empty and gets no quotes.
    const WordCase cases[] = {
        {"C:\\Korvane\\data", "C:\\Korvane\\data", "C:\\Korvane\\data"},
        {"/home/u/maps", "/home/u/maps", "/home/u/maps"},
        {"C:\\My Maps", "\"C:\\My Maps\"", "C:\\My Maps"},
        {"a\tb", "\"a\tb\"", "a\tb"},
        {"/x/100%", "/x/100%%", "/x/100%%"},
        {"/x/100% y", "\"/x/100%% y\"", "/x/100%% y"},
        {"%PATH%", "%%PATH%%", "%%PATH%%"},
        {"a&b", "\"a&b\"", "a^&b"},
        {"a|b<c>d^e(f)", "\"a|b<c>d^e(f)\"", "a^|b^<c^>d^^e^(f^)"},
        {"a,b;c=d", "\"a,b;c=d\"", "a,b;c=d"},
        {"", "", ""},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(CommandWord(c.path), c.commandWord) << c.path;
        EXPECT_EQ(EchoText(c.path), c.echoText) << c.path;
    }
}

TEST(ScriptWords, AssignmentsStayLiteral) {
    EXPECT_EQ(SetLine("SET", "GAMEDIR", "C:\\Korvane\\data"), "SET GAMEDIR=C:\\Korvane\\data\r\n");
    EXPECT_EQ(SetLine("SET", "GAMEDIR", "C:\\100%"), "SET GAMEDIR=C:\\100%%\r\n");
    // The quotes go around the whole assignment. Around the value alone they would become part of
    // it.
    EXPECT_EQ(SetLine("SET", "KVMAPS", "C:\\My Maps & more"), "SET \"KVMAPS=C:\\My Maps & more\"\r\n");
    EXPECT_EQ(SetLine("set", "X", "a=b"), "set \"X=a=b\"\r\n");
    EXPECT_EQ(PathLine("C:\\KVtools"), "PATH=C:\\KVtools\r\n");
    EXPECT_EQ(PathLine("/opt/kv%"), "PATH=/opt/kv%%\r\n");
    // A value that needs quotes switches from the short PATH= form to set, which accepts a quoted
    // assignment.
    EXPECT_EQ(PathLine("/opt/kv tools"), "set \"PATH=/opt/kv tools\"\r\n");
    EXPECT_EQ(PathLine("/opt/a;b"), "set \"PATH=/opt/a;b\"\r\n");
}

TEST(ScriptWords, QuotesAndControlCharactersCannotBeCarried) {
    EXPECT_TRUE(CanCarryInScript("C:\\My Maps & 100% (x)^!"));
    EXPECT_TRUE(CanCarryInScript("caf\xc3\xa9"));  // bytes above 0x7f are ordinary text
    for (const char* path : {"C:\\a\"b", "a\rb", "a\nb", "a\x01", "a\x7f", "a\x1b[31m"}) {
        EXPECT_FALSE(CanCarryInScript(path)) << path;
        EXPECT_FALSE(CheckCarriable({path})) << path;
    }
    // The length is given because the constructor from a plain literal would stop at the zero byte
    // and test only "a", which is allowed.
    EXPECT_FALSE(CanCarryInScript(std::string("a\0b", 3)));
    EXPECT_TRUE(CheckCarriable({"/maps/fine", "C:\\x y"}));
    // The escape character appears as '?' in the message, while the double quote is shown as it
    // is.
    Outcome refused = CheckCarriable({"/maps/fine", "/maps/\x1b[2Jx\"y"});  // the path refused is named
    EXPECT_EQ(refused.Why(),
              "The path\n/maps/?[2Jx\"y\nholds a double quote or a control character,\n"
              "which a batch file cannot carry safely.\nPlease rename the folder or file.");
}

TEST(ScriptWords, APathTheCodePageCannotHoldIsRefusedByName) {
    // A code page of ASCII alone stands in for the system's.
    const ScriptEncoding ascii{"the test's code page", [](std::string_view text) -> std::optional<std::string> {
                                   for (char c : text) {
                                       // char may be signed, and then bytes from 0x80 up would be
                                       // negative and never pass the comparison without the cast.
                                       if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
                                   }
                                   return std::string(text);
                               }};
    EXPECT_TRUE(CheckCarriable({"C:\\maps & 50%", "C:\\x y"}, ascii));
    Outcome refused = CheckCarriable({"C:\\maps", "C:\\\xCE\xA9mega"}, ascii);
    EXPECT_EQ(refused.Why(),
              "The path\nC:\\\xCE\xA9mega\nholds a character that the test's code page cannot hold,\n"
              "so a batch file cannot carry it.\nPlease rename the folder or file.");
}

}  // namespace
}  // namespace kvwexel
