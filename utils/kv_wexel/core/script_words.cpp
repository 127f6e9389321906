/*
 * Makes paths fit for a batch script in two steps. CheckCarriable refuses what no quoting can
 * carry; CommandWord, EchoText, SetLine and PathLine then write the rest without checking again,
 * so the check has to come first. They double percent signs inside quotes too, as the interpreter
 * expands variables there as well.
 */
#include "kv_wexel/core/script_words.h"

#include "sys/ascii_text.h"

namespace kvwexel {

namespace {

// Narrower than the set below: blanks and , ; = split words on a command line, but echo prints
// them unchanged.
bool IsEchoSpecial(char c) { return std::string_view("&|<>^()").find(c) != std::string_view::npos; }

bool IsSeparatorOrSpecial(char c) {
    return c == ' ' || c == '\t' || std::string_view("&|<>^(),;=").find(c) != std::string_view::npos;
}

}  // namespace

bool CanCarryInScript(std::string_view path) {
    for (char c : path) {
        // A double quote would end a quoted word early, and a line feed would end the whole line.
        if (c == '"' || sys::IsAsciiControl(c)) return false;
    }
    return true;
}

Outcome CheckCarriable(std::initializer_list<std::string_view> paths, const ScriptEncoding& encoding) {
    for (std::string_view path : paths) {
        if (!CanCarryInScript(path)) {
            return Outcome::Fail("The path\n" + sys::Printable(path) +
                                 "\nholds a double quote or a control character,\n"
                                 "which a batch file cannot carry safely.\nPlease rename the folder or file.");
        }
        // Only whether the conversion succeeds counts here; its bytes are dropped.
        if (!encoding.encode(path)) {
            return Outcome::Fail("The path\n" + sys::Printable(path) + "\nholds a character that " + encoding.name +
                                 " cannot hold,\nso a batch file cannot carry it.\n"
                                 "Please rename the folder or file.");
        }
    }
    return Outcome::Success();
}

bool NeedsProtection(std::string_view path) {
    for (char c : path) {
        if (IsSeparatorOrSpecial(c)) return true;
    }
    return false;
}

std::string DoubleEvery(std::string_view text, char c) {
    std::string result;
    result.reserve(text.size());
    for (char each : text) {
        if (each == c) result += c;
        result += each;
    }
    return result;
}

std::string CommandWord(std::string_view path) {
    const std::string word = DoublePercents(path);
    // For example, C:\my maps\100%.map becomes "C:\my maps\100%%.map".
    return NeedsProtection(path) ? "\"" + word + "\"" : word;
}

std::string EchoText(std::string_view path) {
    std::string result;
    result.reserve(path.size());
    for (char c : DoublePercents(path)) {
        // Carets are used instead of quotes, which echo would print: a&b becomes a^&b.
        if (IsEchoSpecial(c)) result += '^';
        result += c;
    }
    return result;
}

std::string SetLine(std::string_view keyword, std::string_view name, std::string_view value) {
    const std::string assignment = std::string(name) + "=" + DoublePercents(value);
    // The quotes enclose name and value together, as in SET "GAMEDIR=C:\my games"; around the
    // value alone they would become part of it.
    if (NeedsProtection(value)) return std::string(keyword) + " \"" + assignment + "\"\r\n";
    return std::string(keyword) + " " + assignment + "\r\n";
}

std::string PathLine(std::string_view value) {
    // Quotes around a whole assignment work only with set, so the short PATH= form is left to
    // plain values.
    if (NeedsProtection(value)) return SetLine("set", "PATH", value);
    return "PATH=" + DoublePercents(value) + "\r\n";
}

}  // namespace kvwexel
