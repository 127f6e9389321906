/*
 * Sends output to a temporary file that Commit moves over the target; an empty written_ means
 * there is no temporary file to remove, so Discard can run repeatedly and from the destructor.
 */
#include "sys/file_replacement.h"

#include <utility>

#include "sys/native_files.h"

namespace sys {

FileReplacement::FileReplacement(std::string_view pathText) : target_(native::ReplacementTarget(NativePath(pathText))) {
    if (native::IsNonRegularEntry(target_)) {
        // A folder never opens as a file; a device or FIFO is written as it is.
        inPlace_ = true;
        stream_ = OpenFile(target_, "wb");
        return;
    }
    written_ = native::TemporaryNameBeside(target_);
    stream_.reset(native::OpenForWriting(written_));
    if (!stream_) written_.clear();
}

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Write(const void* bytes, std::size_t size) {
    if (!stream_ || std::ferror(stream_.get())) return false;
    return std::fwrite(bytes, 1, size, stream_.get()) == size;
}

bool FileReplacement::Commit(bool syncFirst) {
    if (!stream_) return false;
    bool ok = std::fflush(stream_.get()) == 0;
    if (syncFirst && !inPlace_) ok = native::SyncToDisk(stream_.get()) && ok;
    // CloseFile stands left of the && so that it runs even after a failed flush or sync, ahead of
    // the move.
    ok = CloseFile(std::move(stream_)) && ok;
    if (ok && !inPlace_) ok = native::MoveOver(written_, target_);
    // The temporary name is gone once moved, so Discard must not try to remove it.
    if (ok) written_.clear();
    Discard();
    return ok;
}

void FileReplacement::Discard() {
    stream_.reset();
    if (!written_.empty()) native::RemoveEntry(written_);
    written_.clear();
}

}  // namespace sys
