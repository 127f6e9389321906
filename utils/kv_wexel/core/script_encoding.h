// The bytes of a script: its text in the code page the system's command
// interpreter reads (single-byte text in the active code page on Windows,
// UTF-8 unchanged on Linux).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kvwexel {

struct ScriptEncoding {
    std::string name;  // for messages: "Windows code page 1252"
    // The text's bytes; nothing when a character has no exact counterpart.
    std::function<std::optional<std::string>(std::string_view)> encode;
};

// The system's own (sys::ToSystemCodePage).
ScriptEncoding SystemScriptEncoding();

}  // namespace kvwexel
