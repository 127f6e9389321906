// The file and folder choosers of the main window, behind an interface so
// tests can answer them instead of a user.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace kvwexel {

// The map file chooser's one entry: .map and .reg files.
inline constexpr const char* kMapFileFilter = "Map files(.map, .reg) (*.map *.reg)";

class Choosers {
public:
    virtual ~Choosers() = default;

    // An existing map file, starting in startFolder when it is not empty;
    // nothing when cancelled.
    virtual std::optional<std::string> chooseMapFile(QWidget* owner, const std::string& startFolder) = 0;

    // A folder, preselecting the given one when it is not empty; nothing
    // when cancelled.
    virtual std::optional<std::string> chooseFolder(QWidget* owner, const std::string& title,
                                                    const std::string& preselect) = 0;
};

// Qt's own file and folder dialogs.
class QtChoosers : public Choosers {
public:
    std::optional<std::string> chooseMapFile(QWidget* owner, const std::string& startFolder) override;
    std::optional<std::string> chooseFolder(QWidget* owner, const std::string& title,
                                            const std::string& preselect) override;
};

}  // namespace kvwexel
