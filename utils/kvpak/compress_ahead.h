// Reading and compressing the files of an archive ahead of the builder: on a
// second thread, and on the builder's own thread while it waits for a file
// the second thread is still at. The builder still takes every file in walk
// order, decides on links by content and prints and writes everything
// itself; it only finds a file's bytes and their compressed form ready when
// it gets to the file. A few files are held at a time, each in buffers kept
// for the next file, so the run needs little more memory than without it.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kvpak/pak_codec.h"
#include "treewalk/treewalk.h"

// A byte buffer that keeps its memory from one file to the next.
class FileBuffer {
public:
    // Room for n bytes (at least one); what it held is lost. Throws
    // std::bad_alloc.
    std::uint8_t* Reserve(std::size_t n);
    std::uint8_t* data() const { return bytes_.get(); }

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

// A file read and compressed ahead, as the builder takes it. The bytes stay
// valid, and the builder may change them, until it releases the file.
struct FileAhead {
    const char* readError = nullptr;  // as ReadSource gives it
    std::uint8_t* bytes = nullptr;
    std::int32_t size = 0;
    const std::uint8_t* compressed = nullptr;
    std::optional<PakProvenCompression> compression;  // none when it could not be made
    int slot = 0;
};

class CompressAhead {
public:
    // files: the files the builder will compress, in walk order; maxSize as
    // for ReadSource.
    CompressAhead(std::vector<WalkedFile> files, std::int64_t maxSize);
    ~CompressAhead();  // Stop()
    CompressAhead(const CompressAhead&) = delete;
    CompressAhead& operator=(const CompressAhead&) = delete;

    // The file read and compressed, done here when no thread has started on
    // it, waited for (while compressing a later one) when the second thread
    // is at it; none when it is not in the list (the tree changed since the
    // walk). Files before it in the list that were never asked for are
    // dropped.
    std::optional<FileAhead> Take(const WalkedFile& file);
    // The builder is done with a file it took.
    void Release(const FileAhead& taken);
    // Ends the second thread after the file it is at.
    void Stop();

private:
    // Files held at a time. With two, one thread compresses while the
    // builder writes the other file, or both compress; a third would gain a
    // little more time for the memory of one more file and its compressed form.
    static constexpr int kSlots = 2;
    enum class State : std::uint8_t { Waiting, Working, Ready, Done };
    struct Slot {
        SourceBytes source;
        FileBuffer compressed;
        const char* readError = nullptr;
        std::optional<PakProvenCompression> compression;
        bool free = true;
    };

    void Run();
    // Works on the next file nobody has started on, or, when there is none
    // or no slot is free, waits for a change; lock is held before and after.
    void WorkOnNextOrWait(std::unique_lock<std::mutex>& lock);
    std::optional<std::size_t> Claim();  // with the lock held
    void Work(std::size_t index);        // without it
    void Finish(std::size_t index);      // with it
    void Drop(std::size_t index);        // with it
    void FreeSlot(std::size_t index);    // with it

    std::vector<WalkedFile> files_;
    std::int64_t maxSize_;
    std::array<Slot, kSlots> slots_;
    std::vector<State> state_;
    std::vector<std::int8_t> slotOf_;
    std::size_t next_ = 0;    // the first file nobody has started on
    std::size_t wanted_ = 0;  // the first file the builder may still ask for

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::thread thread_;
};
