/*
 * The console is captured by value, so the returned encode stays usable after the call.
 */
#include "kv_wexel/core/script_encoding.h"

namespace kvwexel {

ScriptEncoding ScriptEncodingFor(sys::BatchConsole console) {
    return {sys::BatchTextName(console), [console](std::string_view text) { return sys::ToBatchText(text, console); }};
}

}  // namespace kvwexel
