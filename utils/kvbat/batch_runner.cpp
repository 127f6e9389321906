/*
 * Reads a batch script line by line, expands and parses each line, and runs or prints the commands
 * found there. Run owns the outer loop: RunLine hands a parsed line to RunCommands, which applies
 * the connectors and calls RunCommand, and that resolves the command word into a plan before
 * Execute or PrintPlan acts on it. A plan for a batch file only fills nextBatch_, which Run picks
 * up after the line is done. Variables, current folder and echo switch live in state_, so a
 * command affects how later lines expand and where programs are found. Failures collect in
 * anyFailure_ and decide the exit code.
 */
#include "kvbat/batch_runner.h"

#include <chrono>
#include <ctime>

#include "kvbat/builtins.h"
#include "kvbat/folder_paths.h"
#include "kvbat/percent_expansion.h"
#include "kvbat/program_lookup.h"
#include "kvbat/redirections.h"
#include "sys/fs.h"
#include "sys/process.h"

namespace kvbat {
namespace {

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::tm LocalNow(int& hundredths) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // to_time_t may round up instead of truncating, which would make this difference negative; the
    // range check below turns such a result into 0.
    auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    hundredths = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10);
    if (hundredths < 0 || hundredths > 99) hundredths = 0;
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// A failure the line goes on to handle with "||" (after any "&&" commands
// it skips) does not count as a failure of the script.
bool HandledOnTheLine(const ParsedLine& parsed, size_t failed) {
    // For "a && b || c" with a failing, the search starts at b, skips it as an IfSuccess command
    // and finds c, so the failure is handled. For "a && b & c" it stops at c, which has neither
    // connector, and the failure counts.
    size_t next = failed + 1;
    while (next < parsed.commands.size() && parsed.commands[next].connector == Connector::IfSuccess) ++next;
    return next < parsed.commands.size() && parsed.commands[next].connector == Connector::IfFailure;
}

std::string NotRecognized(const std::string& word) {
    return "'" + word + "' is not recognized as an internal or external command,\noperable program or batch file.";
}

}  // namespace

BatchRunner::BatchRunner(RunOptions options, BatchState state, std::optional<std::string> winePath)
    : options_(options), state_(std::move(state)), winePath_(std::move(winePath)) {
    // Built-ins receive only the state, not the options, so the flag is copied for those that act
    // differently in a dry run, such as cd.
    state_.dryRun = options_.dryRun;
}

void BatchRunner::PrintError(const std::string& text) const { std::fprintf(state_.console.err, "%s\n", text.c_str()); }

int BatchRunner::Run(const std::string& scriptPathText) {
    std::string path = sys::NativePath(AbsolutePath(state_.currentFolder, scriptPathText));
    sys::File file = sys::OpenFile(path, "rb");
    if (!file) {
        PrintError("kvbat: cannot open the script " + scriptPathText);
        return 2;
    }
    batchArguments_ = {scriptPathText};
    int chained = 0;
    // Each round runs one batch file. A started batch file replaces the current one, so its
    // caller's remaining lines are never read and there is no stack of callers to return to.
    while (file) {
        ScriptReader reader(std::move(file));
        Flow flow = Flow::Continue;
        // nextBatch_ is tested between lines, not between commands: in "other.bat & echo x" the
        // echo still runs before other.bat takes over.
        while (flow == Flow::Continue && !nextBatch_) {
            std::optional<ScriptLine> line = reader.Next();
            if (!line) break;
            flow = RunLine(std::move(*line), reader);
        }
        // A stop wins over a pending batch file, so with haltOnError a failure later on the same
        // line keeps that file from starting.
        if (flow == Flow::Stop || !nextBatch_) break;
        // The pair is copied out, so the names stay valid after the reset. Without the reset the
        // next file's inner loop would end before reading a line.
        auto [nextPath, nextName] = *nextBatch_;
        nextBatch_.reset();
        // The first script is not counted: 64 handovers are allowed and the 65th is refused.
        if (++chained > kMaxChainedBatchFiles) {
            PrintError(
                "kvbat: " + std::to_string(kMaxChainedBatchFiles) +
                " batch files have started one another; stopping here (a batch file that starts itself never ends)");
            anyFailure_ = true;
            break;
        }
        // The reader took over the previous handle, so file is assigned anew here; a failed open
        // leaves it empty and ends the loop.
        file = sys::OpenFile(nextPath, "rb");
        if (!file) {
            PrintError("kvbat: cannot open the batch file " + nextPath);
            anyFailure_ = true;
        }
        batchArguments_ = {nextName};
    }
    std::fflush(state_.console.out);
    return anyFailure_ ? 1 : 0;
}

// The whole line is expanded before any of its commands runs, so "cd sub & echo %CD%" prints the
// folder from before the move. Returns nullopt once the error has been printed; the caller only
// has to count the failure.
std::optional<std::string> BatchRunner::ExpandedLine(const ScriptLine& line) {
    auto lookup = [this](std::string_view name) { return VariableValue(name); };
    Expansion expansion = ExpandPercents(line.text, lookup, batchArguments_, kMaxLineLength);
    // Carriage returns are left out of the length, so a line of exactly kMaxLineLength characters
    // passes even with a CRLF ending.
    if (line.tooLong || WithoutCarriageReturns(expansion.text).size() > kMaxLineLength || expansion.tooLong) {
        PrintError("The input line is too long.");
        return std::nullopt;
    }
    return WithoutCarriageReturns(std::move(expansion.text));
}

BatchRunner::Flow BatchRunner::RunLine(ScriptLine line, ScriptReader& reader) {
    std::optional<std::string> text = ExpandedLine(line);
    if (!text) return Failed();
    ParsedLine parsed = ParseLine(*text);
    // A '^' at the end joins the next line to this one.
    while (parsed.continues && parsed.error.empty()) {
        std::optional<ScriptLine> next = reader.Next();
        // A caret on the last line of the file has nothing to join, so the line runs as parsed so
        // far.
        if (!next) break;
        std::optional<std::string> nextText = ExpandedLine(*next);
        if (!nextText) return Failed();
        // Removes the caret itself. It is the last character because ExpandedLine has already
        // dropped any carriage return behind it.
        text->pop_back();
        *text += *nextText;
        // Each piece was within the limit, but the joined text may not be.
        if (text->size() > kMaxLineLength) {
            PrintError("The input line is too long.");
            return Failed();
        }
        // The joined text is parsed again from its start, and the new result tells whether yet
        // another line follows.
        parsed = ParseLine(*text);
    }
    // Tested before the error, so text after a label that does not parse is ignored with it.
    if (parsed.isLabel) return Flow::Continue;
    if (!parsed.error.empty()) {
        PrintError(parsed.error);
        return Failed();
    }
    if (parsed.commands.empty()) return Flow::Continue;
    // The first command's quiet flag decides for the whole line. The line is shown before it runs,
    // so the line that turns echo off still appears itself.
    if (state_.echoOn && !options_.dryRun && !parsed.commands.front().quiet) {
        std::fprintf(state_.console.out, "\n%s>%s\n", state_.currentFolder.c_str(), EchoForm(parsed).c_str());
    }
    return RunCommands(parsed);
}

BatchRunner::Flow BatchRunner::RunCommands(const ParsedLine& parsed) {
    bool lastSucceeded = true;
    for (size_t i = 0; i < parsed.commands.size(); ++i) {
        const ParsedCommand& command = parsed.commands[i];
        // A skipped command leaves lastSucceeded as it was: in "a || b && c" with a succeeding, b
        // is skipped and c still runs on a's result.
        if (command.connector == Connector::IfSuccess && !lastSucceeded) continue;
        if (command.connector == Connector::IfFailure && lastSucceeded) continue;
        lastSucceeded = RunCommand(command);
        // The order of the tests matters: Failed records the failure as a side effect, so it must
        // be reached only when no later "||" on the line takes care of it.
        if (!lastSucceeded && !HandledOnTheLine(parsed, i) && Failed() == Flow::Stop) return Flow::Stop;
    }
    return Flow::Continue;
}

BatchRunner::Flow BatchRunner::Failed() {
    anyFailure_ = true;
    if (!options_.haltOnError) return Flow::Continue;
    // Output is flushed first so that the message comes after what the script has already printed
    // when both streams go to the same place.
    std::fflush(state_.console.out);
    PrintError("kvbat: stopped at the first failing command (--halt-on-error)");
    return Flow::Stop;
}

bool BatchRunner::RunCommand(const ParsedCommand& command) {
    CommandWord split = SplitCommandWord(command.text);
    if (split.word.empty()) return true;
    if (options_.dryRun) {
        PrintPlan(command, Resolve(split.word), split);
        // A dry run treats each command as successful, so "a && b || c" shows a and b but not c.
        return true;
    }
    // A program is looked for after the redirections have made their files,
    // as the interpreter does.
    OpenedRedirections redirections;
    if (!redirections.Open(command.redirections, state_.currentFolder, state_.console)) return false;
    const Streams& streams = redirections.streams();
    bool ok = Execute(Resolve(split.word), split, streams);
    // Built-ins write through stdio buffers while programs write straight to the descriptors;
    // flushing now puts this command's text ahead of a later program's.
    std::fflush(streams.out);
    std::fflush(streams.err);
    return ok;
}

CommandPlan BatchRunner::Resolve(const std::string& word) const {
    CommandPlan plan;
    plan.name = RemoveQuotes(word);
    // Built-ins come first, then refused commands, then the file search, so a program file named
    // copy is not reached by the bare word "copy".
    if ((plan.builtin = FindBuiltin(plan.name))) {
        plan.kind = CommandPlan::Kind::Builtin;
        return plan;
    }
    if (IsUnsupportedInternal(plan.name)) {
        plan.kind = CommandPlan::Kind::Unsupported;
        return plan;
    }
    // Uses the script's own PATH, so an earlier set or path command changes which program is
    // found.
    ProgramLookup lookup = FindProgram(plan.name, state_.currentFolder, state_.variables.Get("PATH").value_or(""));
    if (lookup.folderMissing || !lookup.program) {
        plan.kind = lookup.folderMissing ? CommandPlan::Kind::FolderMissing : CommandPlan::Kind::NotFound;
        return plan;
    }
    plan.program = lookup.program->nativePath;
    if (lookup.program->kind == ProgramKind::Batch) {
        plan.kind = CommandPlan::Kind::BatchFile;
    } else if (lookup.program->kind == ProgramKind::Linux) {
        plan.kind = CommandPlan::Kind::Program;
        plan.command = {plan.program};
    } else if (winePath_) {
        plan.kind = CommandPlan::Kind::Program;
        // Wine is what gets started and the Windows program becomes its first argument; Execute
        // relies on the front of command being the file to start.
        plan.command = {*winePath_, plan.program};
    } else {
        plan.kind = CommandPlan::Kind::NeedsWine;
    }
    return plan;
}

bool BatchRunner::Execute(const CommandPlan& plan, const CommandWord& split, const Streams& streams) {
    switch (plan.kind) {
        case CommandPlan::Kind::Builtin:
            return plan.builtin->run(split.rest, state_, streams);
        case CommandPlan::Kind::Unsupported:
            std::fprintf(streams.err, "kvbat: '%s' is a command of cmd that kvbat does not support\n",
                         plan.name.c_str());
            return false;
        case CommandPlan::Kind::FolderMissing:
            std::fprintf(streams.err, "The system cannot find the path specified.\n");
            return false;
        case CommandPlan::Kind::NotFound:
            std::fprintf(streams.err, "%s\n", NotRecognized(split.word).c_str());
            return false;
        case CommandPlan::Kind::BatchFile:
            // Only recorded here; Run opens the file after the line. The handover counts as
            // success, so a following "&&" command runs.
            nextBatch_ = {plan.program, plan.name};
            return true;
        case CommandPlan::Kind::NeedsWine:
            std::fprintf(streams.err, "kvbat: %s is a Windows program; install wine to run it\n", plan.program.c_str());
            return false;
        case CommandPlan::Kind::Program:
            break;
    }
    sys::ProcessRequest request;
    request.program = plan.command.front();
    // The list begins with the started program itself, as argv[0], followed for wine by the
    // Windows program and then by the command's own words.
    request.arguments = plan.command;
    for (const std::string& argument : SplitProgramArguments(split.rest))
        request.arguments.push_back(WithSlashes(argument));
    request.workingFolder = state_.currentFolder;
    request.environment = state_.variables.ForProgram();
    request.standardHandles[0] = fileno(streams.in);
    request.standardHandles[1] = fileno(streams.out);
    request.standardHandles[2] = fileno(streams.err);
    sys::ProcessResult result = sys::RunProcess(request);
    if (!result.started) {
        std::fprintf(streams.err, "kvbat: cannot run %s: %s\n", request.program.c_str(), result.startError.c_str());
        return false;
    }
    // Any exit status other than 0 counts as failure for "&&", "||" and the final result.
    return result.exitStatus == 0;
}

void BatchRunner::PrintPlan(const ParsedCommand& command, const CommandPlan& plan, const CommandWord& split) {
    std::string shown = EchoForm(command);
    size_t start = shown.find_first_not_of(" \t,;=");
    shown = start == std::string::npos ? std::string() : shown.substr(start);
    std::string target;
    switch (plan.kind) {
        case CommandPlan::Kind::Builtin:
            std::fprintf(state_.console.out, "%s\n", shown.c_str());
            // Set, path and cd must take effect even in a dry run, or later lines would expand and
            // resolve differently. They write to the console because a dry run opens no
            // redirections.
            if (plan.builtin->changesOnlyState) plan.builtin->run(split.rest, state_, state_.console);
            return;
        case CommandPlan::Kind::Unsupported:
            target = "not supported by kvbat";
            break;
        case CommandPlan::Kind::FolderMissing:
        case CommandPlan::Kind::NotFound:
            target = "not found";
            break;
        case CommandPlan::Kind::BatchFile:
            target = plan.program + " (batch file, run in place of this one)";
            // The dry run follows the handover too, so the plan goes on with the lines of that
            // file.
            nextBatch_ = {plan.program, plan.name};
            break;
        case CommandPlan::Kind::NeedsWine:
            target = plan.program + " (needs wine, which is not installed)";
            break;
        case CommandPlan::Kind::Program:
            for (const std::string& part : plan.command) target += (target.empty() ? "" : " ") + part;
            break;
    }
    std::fprintf(state_.console.out, "%s  => %s\n", shown.c_str(), target.c_str());
}

std::optional<std::string> BatchRunner::VariableValue(std::string_view name) const {
    // A variable the script has set under one of these names hides the computed value.
    if (auto value = state_.variables.Get(name)) return value;
    if (sys::EqualsIgnoreCase(name, "CD")) return state_.currentFolder;
    bool isDate = sys::EqualsIgnoreCase(name, "DATE");
    if (isDate || sys::EqualsIgnoreCase(name, "TIME")) {
        int hundredths = 0;
        std::tm local = LocalNow(hundredths);
        return isDate ? FormatDate(local) : FormatTime(local, hundredths);
    }
    return std::nullopt;
}

}  // namespace kvbat
