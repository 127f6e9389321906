// The byte-oriented codec of kvpak's archives. A compressed stream is a
// sequence of tokens ended by the byte 255:
//
//   0..63     literal run: t + 1 literal bytes follow
//   64..127   zero run: t - 62 zero bytes
//   128..191  byte run: one byte v follows; t - 126 copies of v
//   192..253  back-reference: one byte d follows; t - 190 bytes copied one by
//             one from d + 2 bytes back in the output
//   254       no operation
//   255       end of stream
//
// The compressor's choices are fixed, so the same input always gives the
// same bytes; archives are reproducible from machine to machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "sys/result.h"

// The most PakCompress writes for n input bytes: one literal header per 64
// bytes plus the end marker.
std::int64_t PakCompressBound(std::int32_t n);

// Compresses n bytes into destination, which holds PakCompressBound(n)
// bytes, and returns the number written, end marker included. n <= 0 gives
// the single end marker.
std::int32_t PakCompress(const std::uint8_t* source, std::int32_t n, std::uint8_t* destination);

enum class PakDecodeStatus {
    Ok,
    Overrun,      // the stream asks for more output than the destination holds
    BadDistance,  // a back-reference reaches before the start of the output
    NoEndMarker,  // the stream (or a token's operand) runs past its end
};

struct PakDecodeResult {
    PakDecodeStatus status = PakDecodeStatus::Ok;
    std::int32_t produced = 0;  // bytes written to the destination
};

// Decodes a stream of compressedSize bytes into a destination of
// destinationSize bytes. Never reads or writes outside the two buffers:
// a stream that would is refused, with what was produced up to there.
PakDecodeResult PakDecompress(const std::uint8_t* compressed, std::size_t compressedSize, std::uint8_t* destination,
                              std::int32_t destinationSize);

// Whether the stream decodes, as PakDecompress would, to exactly the n
// bytes of expected, without a buffer for the decoded bytes.
bool PakDecodesTo(const std::uint8_t* compressed, std::size_t compressedSize, const std::uint8_t* expected,
                  std::int32_t n);

// PakCompressChecked in two steps, so that the compressing and proving can
// run on another thread while the printing stays in order.
struct PakProvenCompression {
    std::int32_t size = 0;  // compressed bytes, end marker included
    bool sound = false;     // the stream decodes to exactly the input
};
// Compresses the n bytes of buffer into compressed, which holds
// PakCompressBound(n) bytes, and checks the result by decoding it; prints
// nothing.
PakProvenCompression PakCompressAndProve(const std::uint8_t* buffer, std::int32_t n, std::uint8_t* compressed);
// The rest, on the thread that prints: prints "File Size  - n c" to
// console. A failed round trip is a Failure whose message is the report of
// where the bytes differ (PakRoundTripFault). Otherwise, when the compressed
// form is smaller than n, copies it over the start of buffer and gives its
// length; else gives 0 and leaves the buffer as it was.
sys::Result<std::int32_t> PakKeepProvenCompression(std::uint8_t* buffer, std::int32_t n, const std::uint8_t* compressed,
                                                   const PakProvenCompression& proven, std::FILE* console);

// Both steps on the calling thread: compresses the n bytes of buffer,
// proves the result by decoding it, prints "File Size  - n c" and keeps
// the compressed form when it is smaller.
sys::Result<std::int32_t> PakCompressChecked(std::uint8_t* buffer, std::int32_t n, std::FILE* console);

// The report of a failed round trip: a line for each position around the
// first one where decoded differs from original, or "SIZE ERROR" when all n
// bytes agree but the decoding did not end cleanly after exactly n bytes.
// Empty when the round trip was sound.
std::string PakRoundTripFault(const std::uint8_t* original, const std::uint8_t* decoded, std::int32_t n,
                              const PakDecodeResult& decoding);
