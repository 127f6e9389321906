#include "kvpak/compress_ahead.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "sys/fs.h"

std::uint8_t* FileBuffer::Reserve(std::size_t n) {
    n = std::max<std::size_t>(n, 1);
    if (n > capacity_) {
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
    data.size = std::int32_t(size);
    if (std::fread(bytes, 1, std::size_t(size), file.get()) != std::size_t(size)) return "%s: count != length (reading)\n";
    return nullptr;
}

CompressAhead::CompressAhead(std::vector<WalkedFile> files, std::int64_t maxSize)
    : files_(std::move(files)), maxSize_(maxSize), state_(files_.size(), State::Waiting), slotOf_(files_.size(), -1) {
    try {
        thread_ = std::thread(&CompressAhead::Run, this);
    } catch (const std::system_error&) {
        // Without the thread the builder's own thread does every file in Take.
    }
}

CompressAhead::~CompressAhead() { Stop(); }

void CompressAhead::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::optional<std::size_t> CompressAhead::Claim() {
    while (next_ < files_.size() && state_[next_] == State::Done) ++next_;
    auto slot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.free; });
    if (next_ == files_.size() || slot == slots_.end()) return std::nullopt;
    slot->free = false;
    slotOf_[next_] = std::int8_t(slot - slots_.begin());
    state_[next_] = State::Working;
    return next_++;
}

void CompressAhead::Work(std::size_t index) {
    Slot& slot = slots_[std::size_t(slotOf_[index])];
    slot.compression.reset();
    slot.readError = ReadSource(files_[index].diskPath, maxSize_, slot.source);
    if (slot.readError || slot.source.size == 0) return;
    try {
        std::uint8_t* compressed = slot.compressed.Reserve(std::size_t(PakCompressBound(slot.source.size)));
        slot.compression = PakCompressAndProve(slot.source.buffer.data(), slot.source.size, compressed);
    } catch (const std::bad_alloc&) {
        // The builder compresses it itself, as it would without this.
    }
}

void CompressAhead::Finish(std::size_t index) {
    if (state_[index] == State::Done) {
        FreeSlot(index);  // dropped while it was worked on
    } else {
        state_[index] = State::Ready;
    }
    changed_.notify_all();
}

void CompressAhead::Drop(std::size_t index) {
    if (state_[index] == State::Ready) FreeSlot(index);
    state_[index] = State::Done;  // one being worked on is freed when it is finished
}

void CompressAhead::FreeSlot(std::size_t index) {
    slots_[std::size_t(slotOf_[index])].free = true;
    slotOf_[index] = -1;
    changed_.notify_all();
}

void CompressAhead::WorkOnNextOrWait(std::unique_lock<std::mutex>& lock) {
    std::optional<std::size_t> claimed = Claim();
    if (!claimed) {
        changed_.wait(lock);
        return;
    }
    lock.unlock();
    Work(*claimed);
    lock.lock();
    Finish(*claimed);
}

void CompressAhead::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_ && next_ < files_.size()) WorkOnNextOrWait(lock);
}

std::optional<FileAhead> CompressAhead::Take(const WalkedFile& file) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t index = wanted_;
    while (index < files_.size() && (files_[index].path != file.path || files_[index].diskPath != file.diskPath)) ++index;
    if (index == files_.size()) return std::nullopt;
    for (std::size_t skipped = wanted_; skipped < index; ++skipped) Drop(skipped);
    wanted_ = index + 1;
    // Every file before it is done, so the next one claimed is this one
    // when nobody has started on it; otherwise a later one.
    while (state_[index] != State::Ready) WorkOnNextOrWait(lock);
    Slot& slot = slots_[std::size_t(slotOf_[index])];
    state_[index] = State::Done;
    FileAhead taken;
    taken.readError = slot.readError;
    taken.bytes = slot.source.buffer.data();
    taken.size = slot.source.size;
    taken.compressed = slot.compressed.data();
    taken.compression = slot.compression;
    taken.slot = slotOf_[index];
    slotOf_[index] = -1;
    return taken;
}

void CompressAhead::Release(const FileAhead& taken) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slots_[std::size_t(taken.slot)].free = true;
    }
    changed_.notify_all();
}
