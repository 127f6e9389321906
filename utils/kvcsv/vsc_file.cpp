/*
 * Converts a table in one pass: ConvertTable opens both files, writes or skips the four-character
 * mark, and leaves the rest to ScrambleCopy, which works the same in both directions. A failure
 * after both files are open removes the target.
 */
#include "kvcsv/vsc_file.h"

#include <utility>

#include "sys/fs.h"

bool ScrambleCopy(std::FILE* source, std::FILE* target) {
    std::uint8_t buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, source)) > 0) {
        for (std::size_t x = 0; x < got; ++x) buffer[x] ^= kVscKey;
        if (std::fwrite(buffer, 1, got, target) != got) return false;
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    return !std::ferror(source);
}

sys::Outcome ConvertTable(const std::string& source, const std::string& target, TableDirection direction) {
    // Tables are regular files only: anything else might block or never end.
    sys::File in = sys::OpenRegularFile(source, "rb");
    if (!in) return sys::FailureOf("could not open %s for reading", source.c_str());
    // Opened after the source, so a missing source does not cost an existing target its contents.
    sys::File out = sys::OpenRegularFile(target, "wb");
    if (!out) return sys::FailureOf("could not open %s for writing", target.c_str());
    bool ok = true;
    if (direction == TableDirection::CsvToVsc) {
        ok = std::fwrite(kVscMagic, 1, sizeof kVscMagic, out.get()) == sizeof kVscMagic;
    } else {
        char skipped[sizeof kVscMagic];
        (void)!std::fread(skipped, 1, sizeof skipped, in.get());  // the magic is not checked
    }
    ok = ok && ScrambleCopy(in.get(), out.get());
    // CloseFile stands first so that it runs even after a failed copy; a failed close makes the
    // conversion fail too.
    ok = sys::CloseFile(std::move(out)) && ok;
    if (ok) return sys::Outcome::Success();
    sys::RemoveFile(target);
    return sys::FailureOf("could not convert %s to %s", source.c_str(), target.c_str());
}
