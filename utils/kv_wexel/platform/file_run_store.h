// A run's settings in a REGEDIT4 settings file (StoreFile): the store of
// --settings FILE on every system, and the per-user store on Linux.
#pragma once

#include <memory>
#include <string>

#include "kv_wexel/platform/run_store.h"

namespace kvwexel {

std::unique_ptr<RunStore> OpenFileRunStore(const std::string& path);

}  // namespace kvwexel
