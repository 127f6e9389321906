// Reading and compressing the files of an archive on a second thread, ahead
// of the builder. The builder still takes every file in walk order, decides
// on links by content and prints and writes everything itself; it only finds
// a file's bytes and their compressed form ready when it gets to the file.
// The thread holds at most a fixed number of bytes at a time, so the run
// needs little more memory than without it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kvpak/pak_codec.h"
#include "treewalk/treewalk.h"

// A whole file as read for an archive.
struct SourceBytes {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::int32_t size = 0;
};

// Reads a whole file of at most maxSize bytes. Returns the error message's
// format (with %s for the path), or null when the file was read.
const char* ReadSource(const std::string& diskPath, std::int64_t maxSize, SourceBytes& data);

// A file read and compressed ahead, as the builder takes it.
struct FileAhead {
    WalkedFile file;
    const char* readError = nullptr;  // as ReadSource gives it
    SourceBytes data;
    std::optional<PakProvenCompression> compression;  // none when it could not be made
    std::int64_t heldBytes = 0;
};

class CompressAhead {
public:
    // files: the files the builder will compress, in walk order; sizes: their
    // sizes at the time of the walk; maxSize as for ReadSource.
    CompressAhead(std::vector<WalkedFile> files, const std::vector<std::int64_t>& sizes, std::int64_t maxSize);
    ~CompressAhead();  // Stop()
    CompressAhead(const CompressAhead&) = delete;
    CompressAhead& operator=(const CompressAhead&) = delete;

    // The file read and compressed, waiting for it when it is not ready;
    // none when the thread does not have it (the tree changed since the
    // walk, or the thread could not be started). Files before it in the
    // list that were never asked for are dropped.
    std::optional<FileAhead> Take(const WalkedFile& file);
    // The builder is done with a file it took: its bytes no longer count.
    void Release(const FileAhead& taken);
    // Ends the thread after the file it is at; what it holds is dropped.
    void Stop();

private:
    void Run();
    bool WaitForRoom(std::int64_t needed);

    std::vector<WalkedFile> files_;
    std::vector<std::int64_t> sizes_;
    std::int64_t maxSize_;
    std::int64_t budget_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<FileAhead> ready_;
    std::size_t produced_ = 0;  // files handled by the thread, ready or dropped
    std::int64_t held_ = 0;     // bytes ready or taken and not yet released
    bool stopping_ = false;
    bool finished_ = false;
    std::thread thread_;
};
