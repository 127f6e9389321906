/*
 * Checks ExpandPercents on a table of lines and at its length limit, then the Variables class and
 * the date and time formats. Lookup supplies a small fixed set of variables, some with percent
 * signs in their values, so that a second pass over inserted text would show up in the results.
 */
#include "kvbat/percent_expansion.h"

#include <gtest/gtest.h>

#include <map>

#include "kvbat/variables.h"
#include "sys/fs.h"

namespace kvbat {
namespace {

std::optional<std::string> Lookup(std::string_view name) {
    static const std::map<std::string, std::string> values = {
        {"GAMEDIR", "C:\\Korvane\\data"}, {"A", "hello"}, {"PCT", "50%"}, {"REF", "%A%"}, {"AMP", "x & y"}};
    for (const auto& [key, value] : values) {
        if (sys::EqualsIgnoreCase(key, name)) return value;
    }
    return std::nullopt;
}

struct ExpansionCase {
    const char* line;
    const char* expanded;
};

// Percents pair up from the left: in "%%%A%%%" the first two give "%", then "%A%" gives "hello",
// and the last two give "%".
const ExpansionCase kCases[] = {
    {"no percent", "no percent"},
    {"%%", "%"},
    {"50%% done", "50% done"},
    {"copy %GAMEDIR%\\maps", "copy C:\\Korvane\\data\\maps"},
    {"%gamedir% %GameDir%", "C:\\Korvane\\data C:\\Korvane\\data"},
    {"[%UNDEFINED%]", "[]"},
    {"50% done", "50 done"},
    {"%A", "A"},
    {"%%A%%", "%A%"},
    {"%%%A%%%", "%hello%"},
    {"%PCT%", "50%"},
    {"%REF%", "%A%"},
    {"%AMP%", "x & y"},
    {"%0 [%1] [%*] [%~0]", "\"my script.bat\" [] [] [my script.bat]"},
    {"%A:~1,3%", "ell"},
    {"%A:~-2%", "lo"},
    {"%A:~1,-1%", "ell"},
    {"%A:~10%", ""},
    {"%A:L=_%", "he__o"},
    {"%A:*l=X%", "Xlo"},
    {"%A:%", ""},
    {"%UNDEF:x=y%", "x=y"},
    {"%A:bad", "A:bad"},
    {"%%%%%%%%%", "%%%%"},
};

TEST(PercentExpansionTest, TableOfLines) {
    for (const ExpansionCase& c : kCases) {
        SCOPED_TRACE(c.line);
        // The only argument is %0 with its quotes, so "%1" and "%*" come out empty and "%~0" shows
        // the quotes removed.
        Expansion e = ExpandPercents(c.line, Lookup, {"\"my script.bat\""}, 8191);
        EXPECT_EQ(e.text, c.expanded);
        EXPECT_FALSE(e.tooLong);
    }
}

TEST(PercentExpansionTest, ValuesThatGrowPastTheLimitAreCut) {
    // Two values already make 10000 characters, so the text is cut before the third is looked up.
    auto big = [](std::string_view) { return std::optional<std::string>(std::string(5000, 'x')); };
    Expansion e = ExpandPercents("%A%%A%%A%", big, {}, 8191);
    EXPECT_TRUE(e.tooLong);
    EXPECT_EQ(e.text.size(), 8191u);
}

TEST(PercentExpansionTest, DeepNestingIsOnePass) {
    std::string line;
    for (int i = 0; i < 20000; ++i) line += "%A";
    Expansion e = ExpandPercents(line, Lookup, {}, 1 << 20);
    EXPECT_FALSE(e.tooLong);
    EXPECT_EQ(e.text.size(), 10000u * 6);  // each "%A%A" gives "helloA": no second pass
}

TEST(VariablesTest, NamesIgnoreCaseAndPathChangesForm) {
    char entry1[] = "Path=/usr/bin:/bin";
    char entry2[] = "HOME=/home/u";
    char* environment[] = {entry1, entry2, nullptr};
    Variables variables = Variables::FromEnvironment(environment);
    // The list is separated by ';' inside the script and by ':' in the environment; ForProgram
    // below turns it back, backslashes included.
    EXPECT_EQ(variables.Get("PATH"), "/usr/bin;/bin");
    variables.Set("PATH", "/tools;\\more\\bin");
    variables.Set("gamedir", "C:\\a");
    variables.Set("GAMEDIR", "C:\\b");
    EXPECT_EQ(variables.Get("GameDir"), "C:\\b");
    // A name keeps its first spelling and position but takes the latest value, so GAMEDIR
    // overwrites gamedir instead of adding an entry.
    EXPECT_EQ(variables.ForProgram(),
              (std::vector<std::string>{"Path=/tools:/more/bin", "HOME=/home/u", "gamedir=C:\\b"}));
    // Setting an empty value removes the variable.
    variables.Set("GAMEDIR", "");
    EXPECT_FALSE(variables.Get("gamedir"));
}

TEST(VariablesTest, DateAndTimeHaveOneFormEverywhere) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 9;
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(FormatDate(t), "2024-03-09");
    EXPECT_EQ(FormatTime(t, 4), "07:05:03.04");
}

}  // namespace
}  // namespace kvbat
