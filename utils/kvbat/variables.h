// The variables of a running script: names compared without regard to
// letter case (the first spelling set is kept), values as the script set
// them. PATH is held in the interpreter's form, folders separated by ';',
// and handed to programs in the Linux form: separated by ':', with '/'.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvbat {

class Variables {
public:
    // From a process environment ("NAME=value" strings, null-terminated).
    static Variables FromEnvironment(char** environment);

    std::optional<std::string> Get(std::string_view name) const;
    // An empty value removes the variable.
    void Set(std::string_view name, std::string value);

    // Variables whose names start with the prefix, ordered by name.
    std::vector<std::pair<std::string, std::string>> WithPrefix(std::string_view prefix) const;

    // "NAME=value" strings for a program's environment.
    std::vector<std::string> ForProgram() const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// The dynamic values of %DATE% and %TIME%, free of any locale:
// "2024-03-09" and "14:05:09.27" (24 hours, hundredths of a second).
std::string FormatDate(const std::tm& local);
std::string FormatTime(const std::tm& local, int hundredths);

}  // namespace kvbat
