// The bytes of a script: its text in the code page the command interpreter
// will read it in, which depends on the console it runs in (see
// sys/system_text.h): single-byte text on Windows, UTF-8 unchanged on Linux.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sys/system_text.h"

namespace kvwexel {

struct ScriptEncoding {
    std::string name;  // for messages: "OEM code page 437"
    // The text's bytes; nothing when a character has no exact counterpart.
    std::function<std::optional<std::string>(std::string_view)> encode;
};

// The encoding of a script that runs in that console.
ScriptEncoding ScriptEncodingFor(sys::BatchConsole console);

}  // namespace kvwexel
