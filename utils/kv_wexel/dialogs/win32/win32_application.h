// The start of kv_wexel's window on Windows.
#pragma once

#include <windows.h>

#include <functional>

namespace kvwexel {

class SettingsStore;
struct CompileSettings;

// Registers the common controls, reads the locale's numeric characters,
// takes the working folder as the tool folder, runs the main window
// modally on the store (adjust changes the loaded record) and hands the
// record to save after OK. The exit status: 1 when the working folder is
// too long for the tool folder.
int RunKvWexelWin32Window(HINSTANCE instance, SettingsStore& store,
                          const std::function<void(CompileSettings&)>& adjust,
                          const std::function<void(const CompileSettings&)>& save);

}  // namespace kvwexel
