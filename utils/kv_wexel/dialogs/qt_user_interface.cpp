/*
 * Turns the program's requests to the user into Qt message boxes and system hand-overs. Both
 * hand-overs report a failure through ShowMessage, and a success stays silent.
 */
#include "kv_wexel/dialogs/qt_user_interface.h"

#include <QtWidgets/QMessageBox>

#include "kv_wexel/platform/hand_over.h"

namespace kvwexel {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
    }
    // Reached for a value outside the enumerators; the switch has no default.
    return QMessageBox::NoIcon;
}

}  // namespace

void QtUserInterface::ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
    QMessageBox box(BoxIcon(icon), QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                    owner_);
    // Blocks in a nested event loop until the user closes the box, so callers go on after the
    // answer. With no owner set the box has no parent.
    box.exec();
}

void QtUserInterface::RunScript(const std::string& scriptPath, const std::string& workingFolder) {
    if (Outcome handOver = kvwexel::OpenScript(scriptPath, workingFolder); !handOver) {
        ShowMessage("Error", handOver.Why(), MessageIcon::Error);
    }
}

void QtUserInterface::OpenFolder(const std::string& folder) {
    // The namespace is needed: a plain OpenFolder would find this method itself and recurse.
    if (Outcome handOver = kvwexel::OpenFolder(folder); !handOver) {
        ShowMessage("Error", handOver.Why(), MessageIcon::Error);
    }
}

}  // namespace kvwexel
