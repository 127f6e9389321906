// libFuzzer target for what reads bytes from outside: the decoder and the
// archive reader; and a differential check of the fast compressor against
// the literal one. The first byte of an input picks what it feeds:
//   0: a compressed stream, after two bytes of destination size
//   1: an archive, read and every entry checked and decoded
//   2: data for both compressors, which must agree and round-trip
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/literal_compressor.h"
#include "kvpak/pak_codec.h"
#include "kvpak/pak_reader.h"

namespace {

void FuzzDecoder(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    std::int32_t room = data[0] | data[1] << 8;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(room));
    PakDecodeResult result = PakDecompress(data + 2, size - 2, out.data(), room);
    if (result.produced < 0 || result.produced > room) std::abort();
}

void FuzzReader(const std::uint8_t* data, std::size_t size) {
    PakMemorySource source(data, size);
    PakReader reader(source);
    if (!reader.Open()) return;
    std::vector<std::uint8_t> raw;
    for (std::size_t e = 0; e < reader.Entries().size(); ++e) {
        (void)PakCheckEntryName(reader.Entries()[e].entry.name);
        if (reader.ReadEntry(e, raw) && raw.size() != std::size_t(reader.Entries()[e].entry.rawSize)) std::abort();
    }
}

void FuzzCompressor(const std::uint8_t* data, std::size_t size) {
    if (size > 2048) return;  // the literal compressor is slow
    std::vector<std::uint8_t> in(data, data + size);
    std::vector<std::uint8_t> fast(static_cast<std::size_t>(PakCompressBound(std::int32_t(size))));
    fast.resize(std::size_t(PakCompress(in.data(), std::int32_t(size), fast.data())));
    if (fast != LiteralPakCompress(in)) std::abort();
    std::vector<std::uint8_t> back(size);
    PakDecodeResult result = PakDecompress(fast.data(), fast.size(), back.data(), std::int32_t(size));
    if (result.status != PakDecodeStatus::Ok || back != in) std::abort();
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
