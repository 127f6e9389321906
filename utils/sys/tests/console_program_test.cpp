/*
 * Tests how a program's main is wrapped when it has a console window of its own, against a console
 * shared with others. RunProgram runs a small main with scripted keys and scratch streams and
 * gathers the status, the output and the order of events in a ProgramRun. The tests then compare
 * the whole output text, so a question too many or in the wrong place fails them.
 */
#include "sys/console_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Keys typed ahead, handed out one by one; what the program printed before
// each Forget and each key read is recorded beside them.
class ScriptedKeys : public sys::ConsoleKeys {
public:
    ScriptedKeys(std::FILE* out, std::u32string keys) : out_(out), keys_(keys.begin(), keys.end()) {}

    void Forget() override { events.push_back("forget"); }
    std::optional<char32_t> Next() override {
        // Records all output so far, which proves that a question was on the screen before its key
        // was read.
        events.push_back("key after: " + kvtest::ReadBack(out_));
        // Running out of keys stands for the end of the input.
        if (keys_.empty()) return std::nullopt;
        char32_t key = keys_.front();
        keys_.pop_front();
        return key;
    }

    std::vector<std::string> events;

private:
    std::FILE* out_;
    std::deque<char32_t> keys_;
};

struct ProgramRun {
    int status = 0;
    std::string output;
    int mainRuns = 0;
    std::vector<std::string> events;
};

// Gives a notice only for a run without arguments; with any argument there is nothing to ask.
const sys::NoticeBeforeRun kPackNotice = [](const std::vector<std::string>& args) -> std::optional<std::string> {
    if (!args.empty()) return std::nullopt;
    return "This packs the folder.\n";
};

// Runs a program that prints "working" and returns 7, in a console of its
// own with these keys (nullopt: a shared console).
ProgramRun RunProgram(std::vector<std::string> args, std::optional<std::u32string> ownKeys,
                      const sys::NoticeBeforeRun& askFirst = kPackNotice) {
    // There is no input stream: keys can come only from ScriptedKeys.
    sys::Console console{nullptr, kvtest::ScratchStream(), kvtest::ScratchStream()};
    ScriptedKeys keys(console.out, ownKeys.value_or(U""));
    ProgramRun outcome;
    sys::ProgramMain main = [&](const std::vector<std::string>&, sys::Console& given) {
        // Counted, so that a refused run can be told from one that printed nothing.
        ++outcome.mainRuns;
        std::fputs("working\n", given.out);
        return 7;
    };
    // A null pointer for the keys is what marks the console as shared.
    outcome.status = sys::RunInConsole(args, console, ownKeys ? &keys : nullptr, main, askFirst);
    // Both streams are joined, the errors last, so unexpected text on either one shows up in the
    // comparison.
    outcome.output = kvtest::ReadBack(console.out) + kvtest::ReadBack(console.err);
    outcome.events = keys.events;
    std::fclose(console.out);
    std::fclose(console.err);
    return outcome;
}

const std::string kCloseQuestion = "\nPress any key to close this window . . . ";

TEST(ConsoleProgram, HelpIsAnyOfThreeWordsAnywhere) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"/?"}, {"-h"}, {"--help"}, {"gfx", "--help"}, {"-v", "/?", "gfx"}}) {
        EXPECT_TRUE(sys::AsksForHelp(args)) << args.front();
    }
    // The match is on a whole word and its exact letter case: neither "-hv" nor "gfx/?" asks for
    // help.
    for (std::vector<std::string> args :
         {std::vector<std::string>{}, {"-help"}, {"/h"}, {"-H"}, {"--HELP"}, {"?"}, {"gfx/?"}, {"-hv"}}) {
        EXPECT_FALSE(sys::AsksForHelp(args)) << (args.empty() ? "" : args.front());
    }
}

TEST(ConsoleProgram, ASharedConsoleSeesOnlyTheProgram) {
    // The pack notice would apply to this run without arguments, yet nothing is asked, before or
    // after.
    ProgramRun run = RunProgram({}, std::nullopt);
    EXPECT_EQ(run.output, "working\n");
    EXPECT_EQ(run.status, 7);
    EXPECT_EQ(run.mainRuns, 1);
}

TEST(ConsoleProgram, AConsoleOfItsOwnWaitsForAKeyAfterTheRun) {
    ProgramRun run = RunProgram({"-x"}, U"q");
    EXPECT_EQ(run.output, "working\n" + kCloseQuestion);
    EXPECT_EQ(run.status, 7);
    // Keys typed during the run do not close it: they are dropped first.
    EXPECT_EQ(run.events, (std::vector<std::string>{"forget", "key after: working\n" + kCloseQuestion}));
}

TEST(ConsoleProgram, AConsoleOfItsOwnAsksBeforeARunWithANotice) {
    struct Case {
        std::u32string keys;
        std::string answer;  // as echoed
        bool runs;
    };
    // The blank at the end of each key text answers the closing question. With "x\r1y " the keys
    // x, Return and 1 change nothing, y starts the run and the blank closes the window. With no
    // keys at all, the ended input counts as no.
    const Case cases[] = {
        {U"y ", "Y\n", true},     {U"Y ", "Y\n", true},     {U"n ", "N\n", false},
        {U"N ", "N\n", false},    {U"\x1B ", "N\n", false},  // Esc
        {U"x\r1y ", "Y\n", true},                            // other keys are passed over
        {U"", "N\n", false},                                 // the input ended
    };
    const std::string question = "This packs the folder.\nGo on? (Y/N) ";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys.begin(), c.keys.end()));
        ProgramRun run = RunProgram({}, c.keys);
        // A refusal replaces the program's output by one line, but the closing question follows in
        // either case.
        std::string said = question + c.answer + (c.runs ? "working\n" : "Nothing was done.\n");
        EXPECT_EQ(run.output, said + kCloseQuestion);
        EXPECT_EQ(run.mainRuns, c.runs ? 1 : 0);
        // A refused run ends with status 1 and never enters main, whose own status is 7.
        EXPECT_EQ(run.status, c.runs ? 7 : 1);
        // Stops this test before the two events are indexed if fewer were recorded.
        ASSERT_GE(run.events.size(), 2u);
        // Keys typed before the question are dropped first, so they cannot answer it.
        EXPECT_EQ(run.events[0], "forget");
        EXPECT_EQ(run.events[1], "key after: " + question);
    }
}

TEST(ConsoleProgram, NoQuestionForHelpARunWithoutANoticeOrASharedConsole) {
    const sys::NoticeBeforeRun always = [](const std::vector<std::string>&) { return std::string("Notice.\n"); };
    // Help goes ahead unasked although this notice applies to every run.
    EXPECT_EQ(RunProgram({"--help"}, U"k", always).output, "working\n" + kCloseQuestion);
    // Here the notice function is called for but gives nothing, as there is an argument.
    EXPECT_EQ(RunProgram({"-userpak"}, U"k").output, "working\n" + kCloseQuestion);
    // The empty braces make an empty function: a program without any notice.
    EXPECT_EQ(RunProgram({}, U"k", {}).output, "working\n" + kCloseQuestion);
    EXPECT_EQ(RunProgram({}, std::nullopt).output, "working\n");
}

}  // namespace
