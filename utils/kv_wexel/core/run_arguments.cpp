/*
 * Walks the command line once from left to right and gives either the filled RunArguments or the
 * first usage error. Read passes each word to Take, which sends options to TakeOption and uses the
 * others as the action and then its target. An option with a value fetches the next word through
 * Value, which moves the shared index next_. A non-empty problem_ ends the walk.
 */
#include "kv_wexel/core/run_arguments.h"

#include "kv_wexel/core/compile_settings.h"

namespace kvwexel {

namespace {

// Reads the words one by one; options may come before or after the action,
// and "--" ends them.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    Result<RunArguments> Read() {
        // The index moves on before Take runs, so Value finds the word after the option.
        for (next_ = 0; next_ < args_.size() && problem_.empty();) Take(args_[next_++]);
        // An empty command line passes, as onlyWindowOptions is still true; a lone "--" clears it
        // and fails here.
        if (problem_.empty() && !arguments_.action && !arguments_.help && !arguments_.onlyWindowOptions) {
            problem_ = "no action given";
        }
        if (!problem_.empty()) return Result<RunArguments>::Fail(problem_);
        return arguments_;
    }

private:
    void Take(const std::string& word) {
        if (!optionsEnded_ && word == "/?") return TakeOption("--help");
        // A single "-" is no option and counts as an action or target, as does any word after
        // "--".
        if (!optionsEnded_ && word.size() > 1 && word[0] == '-') return TakeOption(word);
        arguments_.onlyWindowOptions = false;
        if (!arguments_.action) {
            arguments_.action = ActionOfWord(word);
            if (!arguments_.action) problem_ = "unknown action " + word;
        } else if (EntryOf(*arguments_.action).target && !arguments_.target) {
            arguments_.target = word;
        } else {
            // Reached by a second target, or by a first one when the action's entry takes none.
            problem_ = "too many arguments for " + std::string(EntryOf(*arguments_.action).word) + ": " + word;
        }
    }

    void TakeOption(const std::string& word) {
        if (word == "--set") {
            if (std::optional<std::string> text = Value(word)) arguments_.assignments.push_back(*text);
            return;
        }
        if (word == "--settings") {
            // A repeated --settings replaces the earlier file, whereas each --set adds an
            // assignment.
            arguments_.settingsFile = Value(word);
            return;
        }
        // The two options that may accompany the window have returned above, so every other one
        // rules it out.
        arguments_.onlyWindowOptions = false;
        if (word == "--") optionsEnded_ = true;
        else if (word == "--help" || word == "-h") arguments_.help = true;
        else if (word == "--tool-dir") arguments_.toolDir = Value(word);
        else if (word == "--write-only") arguments_.writeOnly = true;
        else if (word == "--save") arguments_.save = true;
        else if (word == "--halt-on-error") arguments_.haltOnError = true;
        else problem_ = "unknown option " + word;
    }

    // The word after an option, which it takes as its value.
    std::optional<std::string> Value(const std::string& option) {
        if (next_ >= args_.size()) {
            problem_ = option + " needs a value";
            return std::nullopt;
        }
        // The word is taken even when it starts with a dash: "--settings --save" names a file
        // "--save".
        return args_[next_++];
    }

    // Held by reference, so the vector must outlive the reader.
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    bool optionsEnded_ = false;
    RunArguments arguments_;
    std::string problem_;
};

}  // namespace

Result<RunArguments> ParseRunArguments(const std::vector<std::string>& args) { return ArgumentReader(args).Read(); }

bool OpensWindow(const Result<RunArguments>& arguments) {
    // The first test keeps a failed parse from being dereferenced and makes it answer false.
    return arguments && !arguments->action && !arguments->help && arguments->onlyWindowOptions;
}

Outcome CheckWorkingFolder(const std::string& folder) {
    if (folder.size() <= kMaxToolDirLength) return Outcome::Success();
    return Outcome::Fail("the working folder is longer than " + std::to_string(kMaxToolDirLength) +
                         " characters: " + folder);
}

}  // namespace kvwexel
