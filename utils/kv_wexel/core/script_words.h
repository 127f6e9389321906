// How a path goes into a generated .bat script so that the command
// interpreter hands it on as exactly one word and never runs or expands any
// of its characters. A path without blanks or special characters is written
// as it is.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kv_wexel/core/outcome.h"
#include "kv_wexel/core/script_encoding.h"

namespace kvwexel {

// The longest script text: a 16 KiB buffer with its terminating zero.
constexpr std::size_t kMaxScriptLength = 16383;

// False for a path that no script can carry safely: one holding '"' or a
// control character.
bool CanCarryInScript(std::string_view path);

// A failure naming the first path CanCarryInScript refuses, or that the
// script's code page cannot hold (checked before anything is written, as
// a character would never turn into '?'); by default the code page of a
// script that runs in a new console.
Outcome CheckCarriable(std::initializer_list<std::string_view> paths,
                       const ScriptEncoding& encoding = ScriptEncodingFor(sys::BatchConsole::NewOne));

// True when the path holds a blank, a tab or one of & | < > ^ ( ) , ; =.
bool NeedsProtection(std::string_view path);

// Every c of the text doubled.
std::string DoubleEvery(std::string_view text, char c);

// Every '%' doubled, so that the interpreter never expands any of the text.
inline std::string DoublePercents(std::string_view text) { return DoubleEvery(text, '%'); }

// A path as a word of a command line: '%' doubled, and enclosed in double
// quotes when it needs protection.
std::string CommandWord(std::string_view path);

// A path in an echo line: '%' doubled and each of & | < > ^ ( ) preceded
// by '^', so that echo prints it as it is.
std::string EchoText(std::string_view path);

// An assignment line "KEYWORD NAME=value\r\n" (keyword "set" or "SET"), or
// KEYWORD "NAME=value" when the value needs protection; '%' in the value
// doubled.
std::string SetLine(std::string_view keyword, std::string_view name, std::string_view value);

// The search path line "PATH=value\r\n", or set "PATH=value" when the value
// needs protection.
std::string PathLine(std::string_view value);

}  // namespace kvwexel
