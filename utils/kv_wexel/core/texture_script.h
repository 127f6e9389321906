// The texture set script kvwexel_tex.bat and the paths derived from the
// map folder.
#pragma once

#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"
#include "kv_wexel/core/script_encoding.h"

namespace kvwexel {

// MapFolder + "\gfx".
std::string GfxFolderOf(const std::string& mapFolder);

// The part of MapFolder after its last separator.
std::string SetNameOf(const std::string& mapFolder);

// MapFolder + "\kvwexel_tex.bat".
std::string TextureScriptPath(const std::string& mapFolder);

// The whole script, CR LF after every line. Refused when a path cannot be
// carried in a script
// (a path is checked against the encoding the script will be written in).
Result<std::string> BuildTextureScript(const CompileSettings& settings,
                                       const ScriptEncoding& encoding = ScriptEncodingFor(sys::BatchConsole::NewOne));

}  // namespace kvwexel
