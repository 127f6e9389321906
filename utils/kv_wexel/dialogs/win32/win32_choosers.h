// The shell's folder chooser and the open-file chooser, owned by a window.
#pragma once

#include <windows.h>

#include "kv_wexel/dialogs/model/path_choosers.h"

namespace kvwexel {

class Win32Dialog;

class Win32Choosers final : public PathChoosers {
public:
    // The main window, which owns the choosers.
    void SetOwner(const Win32Dialog* owner) { owner_ = owner; }

    std::optional<std::string> ChooseMapFile(const std::string& startFolder) override;
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& preselect) override;

private:
    const Win32Dialog* owner_ = nullptr;
};

}  // namespace kvwexel
