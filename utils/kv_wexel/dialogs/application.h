// kv_wexel's window in Qt: the WindowSystem that runs the main window and
// the advanced dialog over their models.
#pragma once

#include "kv_wexel/dialogs/choosers.h"
#include "kv_wexel/dialogs/qt_user_interface.h"
#include "kv_wexel/dialogs/window_start.h"

namespace kvwexel {

class QtWindowSystem final : public WindowSystem {
public:
    // Message boxes, the system's hand-overs and Qt's choosers.
    QtWindowSystem();
    // A test's recorders instead.
    QtWindowSystem(UserInterface& ui, PathChoosers& choosers);

    void ShowStartError(const std::string& text) override;
    void RunMainWindow(const CompileSettings& loaded, std::function<Outcome(const CompileSettings&)> save) override;

private:
    QtUserInterface ownUi_;
    QtChoosers ownChoosers_;
    UserInterface& ui_;
    PathChoosers& choosers_;
    bool own_;
};

}  // namespace kvwexel
