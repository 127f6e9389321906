// The text of a Windows registry export in its oldest form, REGEDIT4: a line
// "REGEDIT4", then [key] lines, each followed by its "name"=data lines. The
// document keeps every line it was given, so values and keys it is not asked
// about survive a rewrite unchanged.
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

    // Nothing when the text does not start with the REGEDIT4 line.
    static std::optional<RegDocument> Parse(std::string_view text);

    // The value of a key by name (both compared ignoring letter case, as the
    // registry does); the last one wins where the file names it twice.
    // Nothing when it is not there or cannot be read.
    std::optional<RegValue> Find(std::string_view key, std::string_view name) const;

    // Sets a value from its data text (what follows "="), replacing the
    // value's lines or adding them at the end of its key, which is added
    // when missing.
    void Set(std::string_view key, std::string_view name, std::string_view data);

    // The whole document with CR LF line ends, as the registry editor writes it.
    std::string Text() const;

private:
    struct Entry {
        std::size_t first = 0;  // the value's lines [first, end)
        std::size_t end = 0;
    };
    std::optional<Entry> FindEntry(std::string_view key, std::string_view name) const;
    std::optional<std::size_t> InsertionPoint(std::string_view key) const;

    std::vector<std::string> lines_;
};

// Data texts of the three kinds the settings use. A string holding a line
// break cannot be written in this format: nothing.
std::optional<std::string> RegStringData(std::string_view text);
std::string RegDwordData(std::uint32_t value);
std::string RegBinaryData(const std::vector<std::uint8_t>& bytes);

}  // namespace kvwexel
