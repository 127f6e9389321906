#include "kvpak/compress_ahead.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "sys/fs.h"

namespace {

// What the thread holds of a file while it compresses it: the bytes, the
// compressed form and the decoded copy.
std::int64_t WorkingBytes(std::int64_t size) { return 2 * size + PakCompressBound(std::int32_t(size)); }

}  // namespace

const char* ReadSource(const std::string& diskPath, std::int64_t maxSize, SourceBytes& data) {
    sys::File file = sys::OpenRegularFile(diskPath, "rb");
    if (!file) return "%s: could not open file for reading\n";
    std::int64_t size = -1;
    if (fseeko(file.get(), 0, SEEK_END) == 0) size = ftello(file.get());
    if (size < 0 || fseeko(file.get(), 0, SEEK_SET) != 0) return "%s: count != length (reading)\n";
    if (size > maxSize) return "%s: file too large for an archive\n";
    try {
        data.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(std::max<std::int64_t>(size, 1)));
    } catch (const std::bad_alloc&) {
        return "%s: not enough memory\n";
    }
    data.size = std::int32_t(size);
    if (std::fread(data.bytes.get(), 1, std::size_t(size), file.get()) != std::size_t(size))
        return "%s: count != length (reading)\n";
    return nullptr;
}

CompressAhead::CompressAhead(std::vector<WalkedFile> files, const std::vector<std::int64_t>& sizes,
                             std::int64_t maxSize)
    : files_(std::move(files)), sizes_(sizes), maxSize_(maxSize) {
    // As much as compressing the largest file takes without the thread.
    std::int64_t largest = 1;
    for (std::int64_t size : sizes_) largest = std::max(largest, std::min(size, maxSize_));
    budget_ = WorkingBytes(largest);
    try {
        thread_ = std::thread(&CompressAhead::Run, this);
    } catch (const std::system_error&) {
        finished_ = true;
    }
}

CompressAhead::~CompressAhead() { Stop(); }

void CompressAhead::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        ready_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool CompressAhead::WaitForRoom(std::int64_t needed) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || held_ == 0 || held_ + needed <= budget_; });
    if (stopping_) return false;
    held_ += needed;
    return true;
}

void CompressAhead::Run() {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        std::int64_t expected = WorkingBytes(std::clamp<std::int64_t>(sizes_[i], 0, maxSize_));
        if (!WaitForRoom(expected)) break;
        FileAhead ahead;
        ahead.file = files_[i];
        ahead.readError = ReadSource(ahead.file.diskPath, maxSize_, ahead.data);
        if (!ahead.readError && ahead.data.size > 0) {
            try {
                ahead.compression = PakCompressAndProve(ahead.data.bytes.get(), ahead.data.size);
            } catch (const std::bad_alloc&) {
                // The builder compresses it itself, as it would without the thread.
            }
        }
        ahead.heldBytes = ahead.data.size;
        if (ahead.compression) {
            ahead.heldBytes += PakCompressBound(ahead.data.size);
            if (ahead.compression->decoded) ahead.heldBytes += ahead.data.size;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ += ahead.heldBytes - expected;
            ++produced_;
            if (!stopping_) ready_.push_back(std::move(ahead));
        }
        changed_.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

std::optional<FileAhead> CompressAhead::Take(const WalkedFile& file) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        while (!ready_.empty()) {
            FileAhead front = std::move(ready_.front());
            ready_.pop_front();
            if (front.file.path == file.path && front.file.diskPath == file.diskPath) return front;
            held_ -= front.heldBytes;
            changed_.notify_all();
        }
        if (finished_ || stopping_) return std::nullopt;
        changed_.wait(lock);
    }
}

void CompressAhead::Release(const FileAhead& taken) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ -= taken.heldBytes;
    }
    changed_.notify_all();
}
