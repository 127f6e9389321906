/*
 * Asks for a map file or a folder through QFileDialog, putting the start path into the system's
 * form on the way in and turning an abandoned dialog into nullopt on the way out.
 */
#include "kv_wexel/dialogs/choosers.h"

#include <QtWidgets/QFileDialog>

#include "sys/fs.h"

namespace kvwexel {
namespace {

// The user's path texts may be written the Windows way.
QString NativeFolder(const std::string& pathText) {
    // An empty text skips the conversion and leaves the starting folder to Qt.
    return pathText.empty() ? QString() : QString::fromStdString(sys::NativePath(pathText));
}

std::optional<std::string> Chosen(const QString& path) {
    // QFileDialog returns a null string when the user cancels.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toStdString();
}

}  // namespace

std::optional<std::string> QtChoosers::ChooseMapFile(const std::string& startFolder) {
    return Chosen(QFileDialog::getOpenFileName(owner_, QStringLiteral("Open"), NativeFolder(startFolder),
                                               QString::fromLatin1(kMapFileFilter)));
}

std::optional<std::string> QtChoosers::ChooseFolder(const std::string& title, const std::string& preselect) {
    return Chosen(QFileDialog::getExistingDirectory(owner_, QString::fromStdString(title), NativeFolder(preselect)));
}

}  // namespace kvwexel
