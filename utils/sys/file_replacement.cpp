#include "sys/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>


namespace sys {
namespace {

// The file a native path finally names, links followed; the path itself
// when it is no link or its link leads nowhere yet.
std::string FollowLinks(const std::string& native) {
    struct stat st;
    if (lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return native;
    char resolved[PATH_MAX];
    return realpath(native.c_str(), resolved) ? std::string(resolved) : native;
}

bool IsNonRegularEntry(const std::string& native) {
    struct stat st;
    return stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

FileReplacement::FileReplacement(std::string_view pathText) : target_(FollowLinks(NativePath(pathText))) {
    if (IsNonRegularEntry(target_)) {
        // A folder never opens as a file; a device or FIFO is written as it is.
        inPlace_ = true;
        stream_ = OpenFile(target_, "wb");
        return;
    }
    written_ = target_ + ".tmp" + std::to_string(getpid());
    stream_.reset(std::fopen(written_.c_str(), "wb"));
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
    if (syncFirst && !inPlace_) ok = fsync(fileno(stream_.get())) == 0 && ok;
    ok = CloseFile(std::move(stream_)) && ok;
    if (ok && !inPlace_) ok = std::rename(written_.c_str(), target_.c_str()) == 0;
    if (ok) written_.clear();
    Discard();
    return ok;
}

void FileReplacement::Discard() {
    stream_.reset();
    if (!written_.empty()) std::remove(written_.c_str());
    written_.clear();
}

}  // namespace sys
