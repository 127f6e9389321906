/*
 * Keeps a registry export as a list of text lines and edits it in place, so lines that no call
 * touches keep their text. Parse checks the header, remembers the encoding and splits the bytes;
 * Find and Set locate a value through the same FindEntry, and Bytes joins the lines again in the
 * remembered encoding. Values are decoded only when asked for, so a malformed one does not stop
 * the document from loading. The Reg...Data functions make the data text that Set puts after the
 * equals sign.
 */
#include "kv_wexel/platform/reg_document.h"

#include <cstdio>

#include "sys/fs.h"
#include "sys/unicode.h"

namespace kvwexel {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kVersion5Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// Carriage returns are trimmed as well as blanks, so a stray one at a line's end does not spoil a
// comparison.
std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sys::EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// The key a line opens ("[key]"), if it is a key line.
std::optional<std::string_view> KeyOfLine(std::string_view line) {
    line = TrimRight(TrimLeft(line));
    // The size test guards front() and the subtraction below; "[]" passes and gives an empty key.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return line.substr(1, line.size() - 2);
}

// Reads a quoted text with the format's two escapes (\\ and \") from the
// start of the text; the rest after the closing quote goes to rest.
std::optional<std::string> Unquote(std::string_view text, std::string_view& rest) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    std::string result;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // rest is set only on success, so callers must test the result before they use it.
            rest = text.substr(i + 1);
            return result;
        }
        if (c == '\\') {
            // A backslash before any other character, or at the very end, rejects the whole text
            // instead of being kept as it is.
            if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"')) return std::nullopt;
            c = text[++i];
        }
        result += c;
    }
    return std::nullopt;
}

std::string Quote(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') result += '\\';
        result += c;
    }
    return result + "\"";
}

// The name is a copy because its escapes are resolved, but data is a view into the parsed line and
// must not outlive it or a change to it.
struct ValueLine {
    std::string name;
    std::string_view data;
};

// A line "name"=data; nothing for any other line.
std::optional<ValueLine> ParseValueLine(std::string_view line) {
    std::string_view rest;
    std::optional<std::string> name = Unquote(TrimLeft(line), rest);
    if (!name) return std::nullopt;
    rest = TrimLeft(rest);
    if (rest.empty() || rest.front() != '=') return std::nullopt;
    return ValueLine{*name, TrimRight(TrimLeft(rest.substr(1)))};
}

// Binary data may go on over lines that end in a backslash.
bool ContinuesOnNextLine(std::string_view data, std::string_view physicalLine) {
    // data is the value's first line and physicalLine the last one taken so far. The prefix is
    // "hex" without a colon, so typed forms such as "hex(2):" are also kept together with their
    // continuation lines.
    std::string_view trimmed = TrimRight(physicalLine);
    return StartsWithIgnoreCase(data, "hex") && !trimmed.empty() && trimmed.back() == '\\';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One to maxDigits hexadecimal digits and nothing else.
std::optional<std::uint32_t> ParseHex(std::string_view digits, std::size_t maxDigits) {
    // With at most 8 digits the value fits 32 bits, so the multiplication below cannot overflow.
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::optional<std::vector<std::uint8_t>> ParseBytes(std::string_view list) {
    std::vector<std::uint8_t> bytes;
    list = TrimRight(TrimLeft(list));
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        // Without a comma, substr takes the whole remainder. For example "0a, ff" gives the bytes
        // 10 and 255, and an empty list gives no bytes at all.
        std::optional<std::uint32_t> byte = ParseHex(TrimRight(TrimLeft(list.substr(0, comma))), 2);
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*byte));
        if (comma == std::string_view::npos) break;
        list = list.substr(comma + 1);
        if (TrimLeft(list).empty()) return std::nullopt;  // a trailing comma
    }
    return bytes;
}

std::optional<RegValue> DecodeData(std::string_view data) {
    RegValue value;
    if (!data.empty() && data.front() == '"') {
        std::string_view rest;
        std::optional<std::string> text = Unquote(data, rest);
        // Anything but blanks after the closing quote makes the value malformed.
        if (!text || !TrimRight(rest).empty()) return std::nullopt;
        value.kind = RegKind::String;
        value.text = *text;
    } else if (StartsWithIgnoreCase(data, "dword:")) {
        std::optional<std::uint32_t> number = ParseHex(data.substr(6), 8);
        if (!number) return std::nullopt;
        value.kind = RegKind::Dword;
        value.dword = *number;
    } else if (StartsWithIgnoreCase(data, "hex:")) {
        std::optional<std::vector<std::uint8_t>> bytes = ParseBytes(data.substr(4));
        if (!bytes) return std::nullopt;
        value.kind = RegKind::Binary;
        value.bytes = *bytes;
    }
    // Data in none of the three forms, such as "hex(2):", still returns a value, with its kind
    // left as RegValue starts out; nothing is returned only for a malformed string, dword or hex
    // list.
    return value;
}

}  // namespace

// A document holds at least its header line, which the scans skip by starting at 1 and on which
// Set relies when it calls back().
RegDocument::RegDocument() : lines_{std::string(kHeader)} {}

std::optional<RegDocument> RegDocument::Parse(std::string_view bytes) {
    RegDocument document;
    // Declared outside the branch because text becomes a view into it and is read until the loop
    // ends.
    std::optional<std::string> decoded;
    std::string_view text = bytes;
    if (bytes.starts_with(kUtf16LeMark)) {
        decoded = sys::Utf8FromUtf16Le(bytes.substr(kUtf16LeMark.size()));
        if (!decoded) return std::nullopt;
        text = *decoded;
        document.form_ = Form::Utf16LeWithMark;
    } else if (bytes.starts_with(kUtf8Mark)) {
        text.remove_prefix(kUtf8Mark.size());
        document.form_ = Form::Utf8WithMark;
    }
    document.lines_.clear();
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        document.lines_.emplace_back(line);
        // Text that ends in a line feed adds no empty last line, so "a\r\nb\r\n" gives two lines
        // and Bytes writes the same text back.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    if (document.lines_.empty()) return std::nullopt;
    std::string_view header = TrimRight(document.lines_.front());
    if (header != kHeader && header != kVersion5Header) return std::nullopt;
    return document;
}

std::optional<RegDocument::Entry> RegDocument::FindEntry(std::string_view key, std::string_view name) const {
    std::optional<Entry> found;
    bool inKey = false;
    for (std::size_t i = 1; i < lines_.size();) {
        if (std::optional<std::string_view> lineKey = KeyOfLine(lines_[i])) {
            inKey = sys::EqualsIgnoreCase(*lineKey, key);
            ++i;
            continue;
        }
        std::optional<ValueLine> value = ParseValueLine(lines_[i]);
        std::size_t end = i + 1;
        if (value) {
            while (end < lines_.size() && ContinuesOnNextLine(value->data, lines_[end - 1])) ++end;
            // The scan goes on after a match, so of duplicate values, or of repeated sections of
            // the key, the last one counts.
            if (inKey && sys::EqualsIgnoreCase(value->name, name)) found = Entry{i, end};
        }
        i = end;
    }
    return found;
}

std::optional<RegValue> RegDocument::Find(std::string_view key, std::string_view name) const {
    std::optional<Entry> entry = FindEntry(key, name);
    if (!entry) return std::nullopt;
    // FindEntry has already parsed this line, so the result can be used untested.
    std::string data(ParseValueLine(lines_[entry->first])->data);
    for (std::size_t i = entry->first + 1; i < entry->end; ++i) {
        // The backslash must be the last character before pop_back, hence the trim. "hex:01,\"
        // followed by "  02" becomes "hex:01,02".
        data = std::string(TrimRight(data));
        data.pop_back();  // the backslash that continues the line
        data += TrimRight(TrimLeft(lines_[i]));
    }
    return DecodeData(data);
}

// After the last line that is not blank in the last section of the key;
// nothing when the key has no section.
std::optional<std::size_t> RegDocument::InsertionPoint(std::string_view key) const {
    std::optional<std::size_t> point;
    bool inKey = false;
    for (std::size_t i = 1; i < lines_.size(); ++i) {
        if (std::optional<std::string_view> lineKey = KeyOfLine(lines_[i]))
            inKey = sys::EqualsIgnoreCase(*lineKey, key);
        // The key line itself counts, so a section without values gives the place right below it.
        // Blank lines do not move the point, which keeps the gap before the next section.
        if (inKey && !TrimRight(lines_[i]).empty()) point = i + 1;
    }
    return point;
}

// data is written as it stands, so it must be one line in the export's own syntax. With
// duplicates, the entry replaced is the last one, the same that Find reads.
void RegDocument::Set(std::string_view key, std::string_view name, std::string_view data) {
    if (std::optional<Entry> entry = FindEntry(key, name)) {
        // The value keeps the spelling of its name, as the registry keeps it.
        const std::string line = Quote(ParseValueLine(lines_[entry->first])->name) + "=" + std::string(data);
        // Continuation lines of the old data go first, or they would be left behind as stray
        // lines; first stays valid because only later lines are erased.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(entry->first + 1),
                     lines_.begin() + static_cast<std::ptrdiff_t>(entry->end));
        lines_[entry->first] = line;
        return;
    }
    const std::string line = Quote(name) + "=" + std::string(data);
    if (std::optional<std::size_t> point = InsertionPoint(key)) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*point), line);
        return;
    }
    // A new section, set apart by blank lines as the registry editor does.
    if (!TrimRight(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(key) + "]");
    lines_.push_back(line);
    lines_.emplace_back();
}

std::optional<std::string> RegDocument::Bytes() const {
    std::string text;
    // Each line ends in CR LF, whatever line ends the parsed text had.
    for (const std::string& line : lines_) text += line + "\r\n";
    switch (form_) {
        case Form::Plain:
            return text;
        case Form::Utf8WithMark:
            return std::string(kUtf8Mark) + text;
        case Form::Utf16LeWithMark:
            break;
    }
    // Lines are kept as UTF-8, and text that cannot be converted gives no bytes at all rather than
    // a damaged file.
    std::optional<std::string> utf16 = sys::Utf16LeFromUtf8(text);
    if (!utf16) return std::nullopt;
    return std::string(kUtf16LeMark) + *utf16;
}

std::optional<std::string> RegStringData(std::string_view text) {
    // Parse splits at line feeds and the quoting has no escape for a line break, so such text
    // cannot be stored.
    if (text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    return Quote(text);
}

std::string RegDwordData(std::uint32_t value) {
    // Eight digits and the terminating zero; 10 gives "dword:0000000a".
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", value);
    return "dword:" + std::string(digits);
}

std::string RegBinaryData(const std::vector<std::uint8_t>& bytes) {
    std::string data = "hex:";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        // Commas only separate, since ParseBytes refuses a trailing one: 1 and 255 give
        // "hex:01,ff". No bytes give "hex:", which reads back as an empty list.
        if (i > 0) data += ',';
        data += digits;
    }
    return data;
}

}  // namespace kvwexel
