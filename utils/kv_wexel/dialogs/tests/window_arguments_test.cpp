// Which command lines open the window: only --settings FILE and
// --set NAME=VALUE pairs, or nothing; anything else is the command line's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kv_wexel/dialogs/application.h"

namespace kvwexel {
namespace {

TEST(WindowArguments, OnlySettingsAndSetPairsOpenTheWindow) {
    const struct {
        std::vector<std::string> args;
        bool window;
    } cases[] = {
        {{}, true},
        {{"--settings", "my.reg"}, true},
        {{"--set", "GameDir=/g/data", "--set", "nCompileThreads=2"}, true},
        {{"--set"}, false},
        {{"compile"}, false},
        {{"--settings", "my.reg", "compile"}, false},
        {{"--help"}, false},
        {{"--write-only", "x"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseWindowArguments(c.args).has_value(), c.window) << testing::PrintToString(c.args);
    }
    std::optional<WindowArguments> parsed =
        ParseWindowArguments({"--set", "A=1", "--settings", "first.reg", "--settings", "my.reg", "--set", "B=2"});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->settingsFile, "my.reg");
    EXPECT_EQ(parsed->assignments, (std::vector<std::string>{"A=1", "B=2"}));
}

}  // namespace
}  // namespace kvwexel
