// The checks that precede the setup script: what kvwexel_dir.bat runs and
// copies from the tool folder, and the folders its copy lines copy into.
#pragma once

#include <string>
#include <vector>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"

namespace kvwexel {

// The files the script takes from ToolDir\files, in the order it uses them:
// the three templates, then the editor files it copies.
const std::vector<std::string>& SetupFiles();

// Makes sure the script can do its work before it is written: filescan
// (files\filescan, as the command interpreter finds it) and every file of
// SetupFiles must be in the tool folder, and no target folder of a copy
// line may be a file. The folder of kv_ents.def's copy line, which no line
// of the script makes, is made when it is missing (a copy to a missing
// folder would make a file of its name). A failure names the first thing
// missing or in the way; nothing is made then.
Outcome PrepareSetup(const CompileSettings& settings);

}  // namespace kvwexel
