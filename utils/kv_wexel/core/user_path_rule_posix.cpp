// Linux: either slash separates the paths the user enters.
#include "kv_wexel/core/user_paths.h"

kvwexel::PathRule kvwexel::SystemPathRule() { return PathRule::Linux; }
