/*
 * Turns the command line into run options and one script name, then hands them with a fresh
 * BatchState to a BatchRunner, whose result becomes the exit status. Usage mistakes go to the
 * error stream before any state is built.
 */
#include "kvbat/kvbat_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kvbat/batch_runner.h"
#include "kvbat/program_lookup.h"
#include "sys/console_program.h"
#include "sys/fs.h"
#include "sys/process.h"

extern char** environ;

namespace {

constexpr const char* kUsage =
    "Usage: kvbat [--halt-on-error] [--dry-run] SCRIPT\n"
    "Runs a .bat script in the current folder as the Windows command interpreter would.\n"
    "  --halt-on-error  stop at the first failing command\n"
    "  --dry-run        print each command and the program it runs; run nothing\n"
    "Exit status: 0 when every command succeeded, 1 otherwise, 2 for a usage error.\n";

int UsageError(std::FILE* err, const std::string& message) {
    std::fprintf(err, "kvbat: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int KvbatMain(const std::vector<std::string>& args, sys::Console& console) {
    kvbat::RunOptions options;
    std::string script;
    // Tested before the loop, so a request for help ends with status 0 even when another argument
    // would be a usage error.
    if (sys::AsksForHelp(args)) {
        std::fputs(kUsage, console.out);
        return 0;
    }
    for (const std::string& argument : args) {
        if (argument == "--halt-on-error") {
            options.haltOnError = true;
        } else if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (argument.size() > 1 && argument[0] == '-' && argument != "-") {
            // A lone "-" is not an option; it falls through and is taken as the script name.
            return UsageError(console.err, "unknown option " + argument);
        } else if (!script.empty()) {
            return UsageError(console.err, "only one script can be run");
        } else {
            script = argument;
        }
    }
    // An empty argument also ends up here, since it leaves the script name empty.
    if (script.empty()) return UsageError(console.err, "no script given");

    kvbat::BatchState state;
    state.variables = kvbat::Variables::FromEnvironment(environ);
    state.currentFolder = sys::CurrentFolder();
    state.console = console;
    auto wine = sys::FindOnPath("wine");
    kvbat::BatchRunner runner(options, std::move(state), std::move(wine));
    return runner.Run(script);
}
