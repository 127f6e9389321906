// The front end's window-free core reaches the user only through this
// interface: the window implements it with message boxes and a terminal,
// the command line with console lines and kvbat, the tests with a recorder.
#pragma once

#include <string>

#include "kv_wexel/core/script_encoding.h"

namespace kvwexel {

enum class MessageIcon { Error, Warning, Information };

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A modal message box owned by the main window; returns when the user
    // has closed it.
    virtual void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) = 0;

    // Hands a written script over to be run with the given working folder
    // (both path texts, as the actions build them). The result of the
    // hand-over is not the action's concern.
    virtual void RunScript(const std::string& scriptPath, const std::string& workingFolder) = 0;

    // The encoding of the scripts RunScript hands over: the code page the
    // command interpreter will read them in where they run (a console of
    // their own for the window, the command line's console for it).
    virtual ScriptEncoding ScriptsEncoding() const = 0;

    // Opens a folder in the desktop's file manager.
    virtual void OpenFolder(const std::string& folder) = 0;
};

}  // namespace kvwexel
