// Reading and compressing the files of an archive ahead of the builder: on a
// second thread, and on the builder's own thread while it waits for a file
// the second thread is still at (sys::OrderedWork). The builder still takes
// every file in walk order, decides on links by content and prints and
// writes everything itself; it only finds a file's bytes and their
// compressed form ready when it gets to the file. Two files are held at a
// time, each in buffers kept for the next file, so the run needs little
// more memory than without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kvpak/pak_codec.h"
#include "sys/two_cores.h"
#include "treewalk/treewalk.h"

// A byte buffer that keeps its memory from one file to the next.
class FileBuffer {
public:
    // Room for n bytes (at least one); what it held is lost. Throws
    // std::bad_alloc.
    std::uint8_t* Reserve(std::size_t n);
    std::uint8_t* Data() const { return bytes_.get(); }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_ = 0;
};

// A whole file as read for an archive.
struct SourceBytes {
    FileBuffer buffer;
    std::int32_t size = 0;
};

// Reads a whole file of at most maxSize bytes. Returns the error message's
// format (with %s for the path), or null when the file was read.
const char* ReadSource(const std::string& diskPath, std::int64_t maxSize, SourceBytes& data);

// A file read and compressed ahead. The builder may change the bytes while
// it holds the file, until it takes the next one.
struct FileAhead {
    const char* readError = nullptr;  // as ReadSource gives it
    SourceBytes source;
    FileBuffer compressed;
    std::optional<PakProvenCompression> compression;  // none when the file is empty or it could not be made
};

class CompressAhead {
public:
    // files: the indexes in events of the files the builder will compress,
    // ascending; maxSize as for ReadSource. useWorker: whether a second
    // thread is worth starting; without one each file is done when it is
    // taken.
    CompressAhead(const WalkEvents& events, std::vector<std::size_t> files, std::int64_t maxSize, bool useWorker);

    // The file of events[eventIndex] read and compressed, or null when it is
    // not one of the files. Event indexes must not decrease from call to
    // call; files passed over are never done, or their results dropped.
    FileAhead* Take(std::size_t eventIndex);

private:
    std::vector<std::size_t> files_;
    std::size_t next_ = 0;  // the first of files_ not passed over yet
    sys::OrderedWork<FileAhead> work_;
};
