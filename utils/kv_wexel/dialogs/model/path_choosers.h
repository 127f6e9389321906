// The main window's file and folder choosers as the model asks for them;
// each view answers with its system's choosers, tests with recorded answers.
#pragma once

#include <optional>
#include <string>

namespace kvwexel {

class PathChoosers {
public:
    virtual ~PathChoosers() = default;

    // An existing map file (.map or .reg), starting in startFolder when it
    // is not empty; nothing when cancelled.
    virtual std::optional<std::string> ChooseMapFile(const std::string& startFolder) = 0;

    // A folder, preselecting the given one when it is not empty; nothing
    // when cancelled or when the choice has no file-system path.
    virtual std::optional<std::string> ChooseFolder(const std::string& title, const std::string& preselect) = 0;
};

}  // namespace kvwexel
