#include "kv_wexel/core/script_encoding.h"

#include "sys/system_text.h"

namespace kvwexel {

ScriptEncoding SystemScriptEncoding() { return {sys::SystemCodePageName(), sys::ToSystemCodePage}; }

}  // namespace kvwexel
