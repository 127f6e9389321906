// Runs a .bat script the way the command interpreter would: line by line,
// percent expansion, parsing, echo of each command while echo is on, the
// built-in commands and outside programs, and batch files started from the
// script taking over from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kvbat/batch_state.h"
#include "kvbat/builtins.h"
#include "kvbat/line_parser.h"
#include "kvbat/script_reader.h"

namespace kvbat {

struct RunOptions {
    bool haltOnError = false;  // stop at the first failing command
    bool dryRun = false;       // print each command and what it runs, run nothing
};

// A batch file that starts batch files that start batch files... ends here
// (a batch file naming itself would never end in the interpreter).
inline constexpr int kMaxChainedBatchFiles = 64;

// What a command comes to, found once for a run and a dry run alike: the
// run carries the plan out, the dry run prints it.
struct CommandPlan {
    enum class Kind {
        Builtin,        // builtin
        Unsupported,    // a command of the interpreter that kvbat refuses
        FolderMissing,  // the word names a program in a folder that does not exist
        NotFound,       // no program of that name
        BatchFile,      // program: a .bat or .cmd file that takes over from the script
        Program,        // program, run as command (a Linux program, or wine and a Windows one)
        NeedsWine,      // program: a Windows program, and wine is not installed
    };
    Kind kind = Kind::NotFound;
    std::string name;  // the command word without quotes
    const Builtin* builtin = nullptr;
    std::string program;               // the program or batch file found, as a native path
    std::vector<std::string> command;  // Program: what is started, before the command's own arguments
};

class BatchRunner {
public:
    // winePath: where wine is, when it is installed.
    BatchRunner(RunOptions options, BatchState state, std::optional<std::string> winePath);

    // Runs the script (a path text, relative to the current folder).
    // 0 when every command succeeded, 1 otherwise, 2 when the script
    // cannot be opened.
    int Run(const std::string& scriptPathText);

private:
    enum class Flow { Continue, Stop };

    Flow RunLine(ScriptLine line, ScriptReader& reader);
    std::optional<std::string> ExpandedLine(const ScriptLine& line);
    Flow RunCommands(const ParsedLine& parsed);
    bool RunCommand(const ParsedCommand& command);
    // What the command word names: a built-in, or the program found as the
    // interpreter finds it.
    CommandPlan Resolve(const std::string& word) const;
    // Carries the plan out with the command's arguments.
    bool Execute(const CommandPlan& plan, const CommandWord& split, const Streams& streams);
    // Prints the command and its plan, and carries out what only changes
    // the script's state.
    void PrintPlan(const ParsedCommand& command, const CommandPlan& plan, const CommandWord& split);
    std::optional<std::string> VariableValue(std::string_view name) const;
    // Counts a failed command; Stop when the run ends with it.
    Flow Failed();
    // A message of kvbat's own, on the script's standard error.
    void PrintError(const std::string& text) const;

    RunOptions options_;
    BatchState state_;
    std::optional<std::string> winePath_;
    std::vector<std::string> batchArguments_;                       // %0 ...
    std::optional<std::pair<std::string, std::string>> nextBatch_;  // native path, name as written
    bool anyFailure_ = false;
};

}  // namespace kvbat
