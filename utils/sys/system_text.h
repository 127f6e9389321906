// Text in the form the command interpreter reads a batch script in: on
// Windows single-byte text in the code page of the console the script runs
// in; on Linux the tool set's UTF-8, unchanged (kvbat reads it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sys {

// Where a batch script is going to run: in the console of this program (a
// command line waiting for it), or in a new console of its own (a script
// handed to the shell).
enum class BatchConsole { ThisOne, NewOne };

// The UTF-8 text as the interpreter reads a batch file in that console: on
// Windows in the console's input code page, which is this program's
// console's, or the OEM code page that a new console starts with (also when
// this program has no console, as the interpreter then gets a new one).
// Nothing when a character has no exact counterpart there (it is never
// replaced by '?' or a look-alike). ASCII text keeps its bytes.
std::optional<std::string> ToBatchText(std::string_view utf8, BatchConsole console);

// That code page's name for messages: "the console's code page 850", "OEM
// code page 437"; "UTF-8" on Linux.
std::string BatchTextName(BatchConsole console);

}  // namespace sys
