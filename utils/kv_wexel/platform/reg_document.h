// The text of a Windows registry export: a header line, "REGEDIT4" in the
// oldest form or "Windows Registry Editor Version 5.00" in the one the
// registry editor writes today, then [key] lines, each followed by its
// "name"=data lines. The document keeps every line it was given and the
// form of its bytes (plain, UTF-8 with a byte-order mark, or UTF-16LE with
// one), so values and keys it is not asked about survive a rewrite unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvwexel {

enum class RegKind {
    String,  // "text"
    Dword,   // dword:0000002a
    Binary,  // hex:00,00,80,3f
    Other,   // hex(n):..., a deletion, or anything else
};

struct RegValue {
    RegKind kind = RegKind::Other;
    std::string text;                 // String
    std::uint32_t dword = 0;          // Dword
    std::vector<std::uint8_t> bytes;  // Binary
};

class RegDocument {
public:
    // A document with the header alone.
    RegDocument();

    // Nothing when the bytes are not an export: no header line, or UTF-16
    // that does not decode.
    static std::optional<RegDocument> Parse(std::string_view bytes);

    // The value of a key by name (both compared ignoring letter case, as the
    // registry does); the last one wins where the file names it twice.
    // Nothing when it is not there or cannot be read.
    std::optional<RegValue> Find(std::string_view key, std::string_view name) const;

    // Sets a value from its data text (what follows "="), replacing the
    // value's lines or adding them at the end of its key, which is added
    // when missing.
    void Set(std::string_view key, std::string_view name, std::string_view data);

    // The whole document with CR LF line ends, as the registry editor writes
    // it, in the form it was read in. Nothing when a value set in a UTF-16
    // document is not UTF-8 text.
    std::optional<std::string> Bytes() const;

private:
    enum class Form { Plain, Utf8WithMark, Utf16LeWithMark };

    struct Entry {
        std::size_t first = 0;  // the value's lines [first, end)
        std::size_t end = 0;
    };
    std::optional<Entry> FindEntry(std::string_view key, std::string_view name) const;
    std::optional<std::size_t> InsertionPoint(std::string_view key) const;

    std::vector<std::string> lines_;
    Form form_ = Form::Plain;
};

// Data texts of the three kinds the settings use. A string holding a line
// break cannot be written in this format: nothing.
std::optional<std::string> RegStringData(std::string_view text);
std::string RegDwordData(std::uint32_t value);
std::string RegBinaryData(const std::vector<std::uint8_t>& bytes);

}  // namespace kvwexel
