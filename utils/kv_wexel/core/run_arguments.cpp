#include "kv_wexel/core/run_arguments.h"

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/setting_values.h"

namespace kvwexel {

namespace {

bool IsAction(const std::string& word) { return TakesTarget(word) || word == "setup" || word == "settings"; }

// Reads the words one by one; options may come before or after the action,
// and "--" ends them.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    Result<RunArguments> Read() {
        for (next_ = 0; next_ < args_.size() && problem_.empty();) Take(args_[next_++]);
        if (problem_.empty() && arguments_.action.empty() && !arguments_.help && !arguments_.onlyWindowOptions) {
            problem_ = "no action given";
        }
        if (!problem_.empty()) return Result<RunArguments>::Fail(problem_);
        return arguments_;
    }

private:
    void Take(const std::string& word) {
        if (!optionsEnded_ && word.size() > 1 && word[0] == '-') return TakeOption(word);
        arguments_.onlyWindowOptions = false;
        if (arguments_.action.empty()) {
            if (IsAction(word)) arguments_.action = word;
            else problem_ = "unknown action " + word;
        } else if (TakesTarget(arguments_.action) && !arguments_.target) {
            arguments_.target = word;
        } else {
            problem_ = "too many arguments for " + arguments_.action + ": " + word;
        }
    }

    void TakeOption(const std::string& word) {
        if (word == "--set") {
            if (std::optional<std::string> text = Value(word)) arguments_.assignments.push_back(*text);
            return;
        }
        if (word == "--settings") {
            arguments_.settingsFile = Value(word);
            return;
        }
        arguments_.onlyWindowOptions = false;
        if (word == "--") optionsEnded_ = true;
        else if (word == "--help") arguments_.help = true;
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
        return args_[next_++];
    }

    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    bool optionsEnded_ = false;
    RunArguments arguments_;
    std::string problem_;
};

}  // namespace

bool TakesTarget(const std::string& action) {
    return action == "compile" || action == "make-wals" || action == "open-gfx";
}

Result<RunArguments> ParseRunArguments(const std::vector<std::string>& args) { return ArgumentReader(args).Read(); }

bool OpensWindow(const Result<RunArguments>& arguments) {
    return arguments && arguments->action.empty() && !arguments->help && arguments->onlyWindowOptions;
}

Outcome CheckWorkingFolder(const std::string& folder) {
    if (folder.size() <= kMaxToolDirLength) return Outcome::Success();
    return Outcome::Fail("the working folder is longer than " + std::to_string(kMaxToolDirLength) +
                            " characters: " + folder);
}

std::optional<WindowStartRefusal> CheckWindowStart(const RunArguments& arguments, const std::string& toolDir) {
    if (Outcome folder = CheckWorkingFolder(toolDir); !folder) return WindowStartRefusal{1, folder.Why()};
    CompileSettings scratch;
    if (Outcome applied = ApplySettings(scratch, arguments.assignments); !applied)
        return WindowStartRefusal{2, applied.Why()};
    return std::nullopt;
}

}  // namespace kvwexel
