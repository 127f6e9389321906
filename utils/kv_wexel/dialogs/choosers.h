// Qt's own file and folder dialogs as the main window's choosers.
#pragma once

#include <optional>
#include <string>

#include "kv_wexel/dialogs/model/path_choosers.h"

class QWidget;

namespace kvwexel {

// The map file chooser's one entry: .map and .reg files.
inline constexpr const char* kMapFileFilter = "Map files(.map, .reg) (*.map *.reg)";

class QtChoosers final : public PathChoosers {
public:
    // The window that owns the choosers.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    std::optional<std::string> ChooseMapFile(const std::string& startFolder) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& preselect) override;

private:
    QWidget* owner_ = nullptr;
};

}  // namespace kvwexel
