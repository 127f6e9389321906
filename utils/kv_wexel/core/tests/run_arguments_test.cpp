// kv_wexel's command line read once: which command lines open the window
// (nothing, or only --settings FILE and --set NAME=VALUE pairs), what an
// action's options give, and the usage errors.
#include "kv_wexel/core/run_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvwexel {
namespace {

TEST(RunArguments, OnlySettingsAndSetPairsOpenTheWindow) {
    // An empty command line opens the window, but one action, a help word or even a bare "--" is
    // enough to prevent it.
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
        {{"--"}, false},
        {{"--set", "A=1", "--"}, false},
    };
    for (const auto& c : cases) {
        // The parse result goes in unchecked, so OpensWindow must also accept a failed parse and
        // answer false, as for "--set" without its value.
        EXPECT_EQ(OpensWindow(ParseRunArguments(c.args)), c.window) << testing::PrintToString(c.args);
    }
    // The two options treat repeats differently: a later --settings replaces the earlier one,
    // while each --set is added to the list in the order given.
    Result<RunArguments> parsed =
        ParseRunArguments({"--set", "A=1", "--settings", "first.reg", "--settings", "my.reg", "--set", "B=2"});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->settingsFile, "my.reg");
    EXPECT_EQ(parsed->assignments, (std::vector<std::string>{"A=1", "B=2"}));
}

TEST(RunArguments, OptionsGoBeforeOrAfterTheActionAndDashDashEndsThem) {
    // After "--" nothing is read as an option. "-maps" becomes the target and "--halt-on-error" a
    // second plain word, which is one too many for make-wals.
    Result<RunArguments> parsed = ParseRunArguments(
        {"--write-only", "make-wals", "--tool-dir", "/t", "--save", "--", "-maps", "--halt-on-error"});
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.Why(), "too many arguments for make-wals: --halt-on-error");
    // The same words with "--halt-on-error" moved before the "--", so it is an option again and
    // only the target follows.
    parsed = ParseRunArguments(
        {"--write-only", "make-wals", "--tool-dir", "/t", "--save", "--halt-on-error", "--", "-maps"});
    ASSERT_TRUE(parsed) << parsed.Why();
    EXPECT_EQ(parsed->action, Action::MakeWals);
    EXPECT_EQ(parsed->target, "-maps");
    EXPECT_EQ(parsed->toolDir, "/t");
    EXPECT_TRUE(parsed->writeOnly && parsed->save && parsed->haltOnError);
}

TEST(RunArguments, EveryHelpWordAsksForTheUsage) {
    // The help word may stand alone, after an action or before other options.
    const std::vector<std::string> cases[] = {
        {"--help"}, {"-h"}, {"/?"}, {"compile", "/?"}, {"/?", "--set", "A=1"},
    };
    for (const auto& args : cases) {
        Result<RunArguments> parsed = ParseRunArguments(args);
        ASSERT_TRUE(parsed) << parsed.Why();
        EXPECT_TRUE(parsed->help) << testing::PrintToString(args);
        // Asking for help parses without error, so the window has to be ruled out by the help flag
        // and not by a failure.
        EXPECT_FALSE(OpensWindow(parsed));
    }
    // After "--" it is a map file's name like any other word.
    Result<RunArguments> parsed = ParseRunArguments({"compile", "--", "/?"});
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->help);
    EXPECT_EQ(parsed->target, "/?");
}

TEST(RunArguments, UsageErrorsSayWhatIsWrong) {
    // "--save" alone is an error, although an empty command line is not: an option that belongs to
    // an action needs one. "setup" takes no target, so its first extra word is already too many.
    const struct {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"--set"}, "--set needs a value"},
        {{"compile", "--tool-dir"}, "--tool-dir needs a value"},
        {{"-x"}, "unknown option -x"},
        {{"build"}, "unknown action build"},
        {{"setup", "x"}, "too many arguments for setup: x"},
        {{"--save"}, "no action given"},
    };
    for (const auto& c : cases) {
        Result<RunArguments> parsed = ParseRunArguments(c.args);
        EXPECT_FALSE(parsed);
        EXPECT_EQ(parsed.Why(), c.why) << testing::PrintToString(c.args);
    }
}

}  // namespace
}  // namespace kvwexel
