// Writing a file so that a failed write never costs the previous one: the
// bytes go to a temporary file beside the target, which takes the target's
// place only when every write and the close have succeeded.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "sys/fs.h"

namespace sys {

class FileReplacement {
public:
    // Opens the temporary file beside the target named by the path text. A
    // link is followed, so the file it leads to is replaced and the link
    // kept. A target that exists but is no regular file (a device, a FIFO)
    // cannot be replaced and is written in place.
    explicit FileReplacement(std::string_view pathText);
    // Removes the temporary file unless Commit succeeded.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool IsOpen() const { return stream_ != nullptr; }
    // Null when the file could not be opened.
    std::FILE* Stream() const { return stream_.get(); }
    // Writes bytes; false once any write has failed.
    bool Write(const void* bytes, std::size_t size);
    // Flushes and closes the file (syncing it to the disk first when asked,
    // so that not even a crash loses both versions), then puts it in the
    // target's place. False when any write, the close or the rename failed;
    // the target is then as it was and the temporary file is gone.
    bool Commit(bool syncFirst = false);
    // Closes and removes the temporary file; the target stays as it was.
    void Discard();

private:
    std::string target_;
    std::string written_;  // the temporary file while it is there
    bool inPlace_ = false;
    File stream_;
};

}  // namespace sys
