// libFuzzer target: kvcsv's two readers. The first byte picks the form of
// the rest: even a .csv table, odd a .vsc file. Each is converted to the
// other form and back, twice: after the first conversion the table comes
// back the same, and a .csv table already on the first.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kvcsv/vsc_file.h"
#include "sys/fs.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;
using fuzz::ScratchFolder;

const std::string& Folder() {
    static const ScratchFolder folder("table_fuzz");
    return folder.Path();
}

std::string Converted(const std::string& source, const std::string& target, TableDirection direction) {
    Check(ConvertTable(source, target, direction).Succeeded());
    std::optional<std::string> bytes = sys::ReadWholeFile(target);
    Check(bytes.has_value());
    return *bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string& folder = Folder();
    const std::string csv = folder + "/table.csv", vsc = folder + "/table.vsc";
    if (data[0] & 1) {
        Check(sys::ReplaceFileAtomically(vsc, bytes));
        std::string table = Converted(vsc, csv, TableDirection::VscToCsv);
        // Every byte after the four of the mark, unscrambled.
        Check(table.size() == (bytes.size() > 4 ? bytes.size() - 4 : 0));
        for (std::size_t i = 0; i < table.size(); ++i)
            Check(std::uint8_t(table[i]) == (std::uint8_t(bytes[i + 4]) ^ kVscKey));
        std::string scrambled = Converted(csv, vsc, TableDirection::CsvToVsc);
        Check(scrambled.compare(0, 4, "CVSC") == 0);
        Check(Converted(vsc, csv, TableDirection::VscToCsv) == table);
    } else {
        Check(sys::ReplaceFileAtomically(csv, bytes));
        std::string scrambled = Converted(csv, vsc, TableDirection::CsvToVsc);
        Check(scrambled.size() == bytes.size() + 4);
        Check(Converted(vsc, csv, TableDirection::VscToCsv) == bytes);
        Check(Converted(csv, vsc, TableDirection::CsvToVsc) == scrambled);
    }
    return 0;
}
