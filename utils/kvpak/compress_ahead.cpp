/*
 * Prepares an archive's files before the builder asks for them. The constructor gives
 * sys::OrderedWork a job that reads one file, compresses it and proves the result; Take matches
 * the builder's event indexes to those jobs. Errors are stored with the file rather than reported
 * here.
 */
#include "kvpak/compress_ahead.h"

#include <algorithm>
#include <new>
#include <utility>

#include "sys/fs.h"

std::uint8_t* FileBuffer::Reserve(std::size_t n) {
    // At least one byte, so an empty file also gets a real pointer.
    n = std::max<std::size_t>(n, 1);
    if (n > capacity_) {
        // The old block is freed before the new one is allocated, so both are never held at once.
        // Capacity is zeroed first, so the buffer stays consistent if the allocation throws.
        bytes_.reset();
        capacity_ = 0;
        bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(n);
        capacity_ = n;
    }
    return bytes_.get();
}

const char* ReadSource(const std::string& diskPath, std::int64_t maxSize, SourceBytes& data) {
    sys::File file = sys::OpenRegularFile(diskPath, "rb");
    if (!file) return "%s: could not open file for reading\n";
    std::int64_t size = -1;
    if (fseeko(file.get(), 0, SEEK_END) == 0) size = ftello(file.get());
    if (size < 0 || fseeko(file.get(), 0, SEEK_SET) != 0) return "%s: count != length (reading)\n";
    if (size > maxSize) return "%s: file too large for an archive\n";
    std::uint8_t* bytes = nullptr;
    try {
        bytes = data.buffer.Reserve(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return "%s: not enough memory\n";
    }
    // Fits only while maxSize is at most 2147483647, which callers must ensure.
    data.size = std::int32_t(size);
    if (std::fread(bytes, 1, std::size_t(size), file.get()) != std::size_t(size))
        return "%s: count != length (reading)\n";
    return nullptr;
}

namespace {

// Reads the file and compresses and proves its bytes into ahead.
void ReadAndCompress(const std::string& diskPath, std::int64_t maxSize, FileAhead& ahead) {
    // The slot is reused, so the previous file's result must go before an early return.
    ahead.compression.reset();
    ahead.readError = ReadSource(diskPath, maxSize, ahead.source);
    if (ahead.readError || ahead.source.size == 0) return;
    try {
        std::uint8_t* compressed = ahead.compressed.Reserve(std::size_t(PakCompressBound(ahead.source.size)));
        ahead.compression = PakCompressAndProve(ahead.source.buffer.Data(), ahead.source.size, compressed);
    } catch (const std::bad_alloc&) {
        // The builder compresses it itself, as it would without this.
    }
}

}  // namespace

// The job keeps a reference to events, which must outlive this object. It also reads files_, which
// has to stay declared before work_ so that it is filled first.
CompressAhead::CompressAhead(const WalkEvents& events, std::vector<std::size_t> files, std::int64_t maxSize,
                             bool useWorker)
    : files_(std::move(files)),
      work_(
          files_.size(), 1,
          [this, &events, maxSize](std::size_t index, sys::Lane, FileAhead& ahead) {
              ReadAndCompress(events[files_[index]].DiskPath(), maxSize, ahead);
          },
          useWorker) {}

// With files 2, 5 and 9, Take(5) passes over 2 and returns 5; Take(6) then returns null and leaves
// 9 next.
FileAhead* CompressAhead::Take(std::size_t eventIndex) {
    while (next_ < files_.size() && files_[next_] < eventIndex) ++next_;
    if (next_ == files_.size() || files_[next_] != eventIndex) return nullptr;
    return &work_.Take(next_++);
}
