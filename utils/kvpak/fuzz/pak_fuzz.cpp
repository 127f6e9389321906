// libFuzzer target for what reads bytes from outside: the decoder and the
// archive reader; and a differential check of the fast compressor against
// the literal one. The first byte of an input picks what it feeds:
//   0: a compressed stream, after two bytes of destination size
//   1: an archive, as kvunpak lists, verifies and extracts it: the list line,
//      the data and the extraction plan of every entry
//   2: data for both compressors, which must agree and round-trip
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/literal_compressor.h"
#include "kvpak/kvunpak.h"
#include "kvpak/pak_codec.h"
#include "kvpak/pak_reader.h"
#include "sys/fs.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;

void FuzzDecoder(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    std::int32_t room = data[0] | data[1] << 8;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(room));
    PakDecodeResult result = PakDecompress(data + 2, size - 2, out.data(), room);
    Check(result.produced >= 0 && result.produced <= room);
    // The check without a buffer agrees with the decoder.
    if (result.status == PakDecodeStatus::Ok) Check(PakDecodesTo(data + 2, size - 2, out.data(), result.produced));
}

// A list line is one line: the name's control characters are shown as '?'.
void CheckListLine(const PakEntry& entry) {
    std::string line = KvunpakListLine(entry);
    Check(!line.empty() && line.back() == '\n');
    Check(std::none_of(line.begin(), line.end() - 1,
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }));
}

// The plan of an entry: names of their own below the folder, the entry's
// name part for part, and under the Windows rules none that Windows would
// turn into another name or a device.
void CheckPlan(const std::string& name, PakNameRules rules) {
    sys::Result<std::vector<std::string>> plan = PakExtractPlan(name, rules);
    Check(plan.Succeeded() == plan.Why().empty());
    if (!plan) return;
    Check(!plan->empty());
    std::string joined;
    for (const std::string& part : *plan) {
        Check(!part.empty() && part != "." && part != "..");
        Check(part.find_first_of("/\\") == std::string::npos);
        if (rules == PakNameRules::Windows) Check(sys::WindowsNameProblem(part).empty());
        joined += (joined.empty() ? "" : "/") + part;
    }
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    Check(joined == slashed);
    // The first part names no drive.
    const std::string& first = plan->front();
    Check(!(first.size() >= 2 && std::isalpha(static_cast<unsigned char>(first[0])) && first[1] == ':'));
}

void FuzzReader(const std::uint8_t* data, std::size_t size) {
    PakMemorySource source(data, size);
    PakReader reader(source);
    if (!reader.Open()) return;
    std::vector<std::uint8_t> raw;
    for (std::size_t e = 0; e < reader.Entries().size(); ++e) {
        const PakEntry& entry = reader.Entries()[e].entry;
        CheckListLine(entry);
        Check(PakCheckEntryName(entry.name).Succeeded() == PakExtractPlan(entry.name, PakNameRules::Linux).Succeeded());
        CheckPlan(entry.name, PakNameRules::Linux);
        CheckPlan(entry.name, PakNameRules::Windows);
        if (sys::Outcome read = reader.ReadEntry(e, raw); read) {
            Check(raw.size() == std::size_t(entry.rawSize));
        } else {
            Check(!read.Why().empty());
        }
    }
}

void FuzzCompressor(const std::uint8_t* data, std::size_t size) {
    if (size > 2048) return;  // the literal compressor is slow
    std::vector<std::uint8_t> in(data, data + size);
    std::vector<std::uint8_t> fast(static_cast<std::size_t>(PakCompressBound(std::int32_t(size))));
    fast.resize(std::size_t(PakCompress(in.data(), std::int32_t(size), fast.data())));
    Check(fast == LiteralPakCompress(in));
    std::vector<std::uint8_t> back(size);
    PakDecodeResult result = PakDecompress(fast.data(), fast.size(), back.data(), std::int32_t(size));
    Check(result.status == PakDecodeStatus::Ok && result.produced == std::int32_t(size) && back == in);
    // kvpak's checked compression proves the same bytes.
    std::vector<std::uint8_t> proven(static_cast<std::size_t>(PakCompressBound(std::int32_t(size))));
    PakProvenCompression proof = PakCompressAndProve(in.data(), std::int32_t(size), proven.data());
    Check(proof.sound && proof.size == std::int32_t(fast.size()));
    Check(std::equal(fast.begin(), fast.end(), proven.begin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
        case 0:
            FuzzDecoder(data + 1, size - 1);
            break;
        case 1:
            FuzzReader(data + 1, size - 1);
            break;
        default:
            FuzzCompressor(data + 1, size - 1);
            break;
    }
    return 0;
}
