// The map compile script kvwexel_map.bat: a function from the settings to
// its text, and the paths derived from the map file.
#pragma once

#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"
#include "kv_wexel/core/script_encoding.h"

namespace kvwexel {

// MapFile up to its last separator.
std::string MapFolderOf(const std::string& mapFile);

// MapFile up to its last "." anywhere in the path, then ".bsp".
std::string BspPathOf(const std::string& mapFile);

// The map folder + "\kvwexel_map.bat".
std::string MapScriptPath(const std::string& mapFile);

// ModDir when it is set, else GameDir: where compiled maps and textures go.
std::string TargetFolderOf(const CompileSettings& settings);

// The whole script, CR LF after every line. Refused when MapFile has no
// separator or no ".", or when a path cannot be carried in a script
// (a path is checked against the encoding the script will be written in).
Result<std::string> BuildMapCompileScript(
    const CompileSettings& settings, const ScriptEncoding& encoding = ScriptEncodingFor(sys::BatchConsole::NewOne));

}  // namespace kvwexel
