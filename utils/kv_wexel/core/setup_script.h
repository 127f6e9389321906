// The setup script kvwexel_dir.bat, which fills the game and maps folders
// into the editor's templates and copies the editing files into place.
#pragma once

#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"
#include "kv_wexel/core/script_encoding.h"

namespace kvwexel {

// GameDir, cut before its last separator when it holds "\data" anywhere
// (case-sensitively; "/data" as well where '/' separates).
std::string GameRootOf(const std::string& gameDir);

// Every backslash doubled, as filescan takes its replacement text.
std::string DoubleBackslashes(const std::string& text);

// ToolDir + "\kvwexel_dir.bat".
std::string SetupScriptPath(const std::string& toolDir);

// The whole script, CR LF after every line. Refused when a path cannot be
// carried in a script
// (a path is checked against the encoding the script will be written in).
Result<std::string> BuildSetupScript(const CompileSettings& settings,
                                     const ScriptEncoding& encoding = ScriptEncodingFor(sys::BatchConsole::NewOne));

}  // namespace kvwexel
