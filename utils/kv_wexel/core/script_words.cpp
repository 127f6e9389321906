#include "kv_wexel/core/script_words.h"

namespace kvwexel {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool IsEchoSpecial(char c) {
    return std::string_view("&|<>^()").find(c) != std::string_view::npos;
}

bool IsSeparatorOrSpecial(char c) {
    return c == ' ' || c == '\t' || std::string_view("&|<>^(),;=").find(c) != std::string_view::npos;
}

// The path as a message can show it: a control character would break the
// message's lines or drive the terminal it is printed on.
std::string Printable(std::string_view path) {
    std::string shown;
    for (char c : path) shown += IsControl(static_cast<unsigned char>(c)) ? '?' : c;
    return shown;
}

}  // namespace

bool CanCarryInScript(std::string_view path) {
    for (char c : path) {
        if (c == '"' || IsControl(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void RequireCarriable(std::string_view path) {
    if (CanCarryInScript(path)) return;
    throw ScriptRefused("The path\n" + Printable(path) +
                        "\nholds a double quote or a control character,\n"
                        "which a batch file cannot carry safely.\nPlease rename the folder or file.");
}

bool NeedsProtection(std::string_view path) {
    for (char c : path) {
        if (IsSeparatorOrSpecial(c)) return true;
    }
    return false;
}

std::string DoublePercents(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == '%') result += '%';
        result += c;
    }
    return result;
}

std::string CommandWord(std::string_view path) {
    const std::string word = DoublePercents(path);
    return NeedsProtection(path) ? "\"" + word + "\"" : word;
}

std::string EchoText(std::string_view path) {
    std::string result;
    result.reserve(path.size());
    for (char c : DoublePercents(path)) {
        if (IsEchoSpecial(c)) result += '^';
        result += c;
    }
    return result;
}

std::string SetLine(std::string_view keyword, std::string_view name, std::string_view value) {
    const std::string assignment = std::string(name) + "=" + DoublePercents(value);
    if (NeedsProtection(value)) return std::string(keyword) + " \"" + assignment + "\"\r\n";
    return std::string(keyword) + " " + assignment + "\r\n";
}

std::string PathLine(std::string_view value) {
    if (NeedsProtection(value)) return SetLine("set", "PATH", value);
    return "PATH=" + DoublePercents(value) + "\r\n";
}

}  // namespace kvwexel
