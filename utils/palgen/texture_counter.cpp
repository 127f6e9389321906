#include "palgen/texture_counter.h"

#include <system_error>
#include <utility>

#include "palgen/octree.h"

namespace {

constexpr std::int64_t kExactFloatLimit = std::int64_t(1) << 24;
// Files waiting for the second thread; beyond it the calling thread counts.
constexpr std::size_t kMaxWaiting = 2;

}  // namespace

TextureCounter::TextureCounter(ColorTree* tree, std::int64_t countAsideFrom)
    : tree_(tree),
      countAsideFrom_(countAsideFrom),
      mayCountAside_(tree && Octree_IsEmpty(tree) && std::thread::hardware_concurrency() > 1) {}

TextureCounter::~TextureCounter() { Finish(); }

bool TextureCounter::StartAside() {
    if (aside_.joinable()) return true;
    asideTree_ = Octree_New();
    if (!asideTree_) return false;
    try {
        aside_ = std::thread(&TextureCounter::CountAside, this);
    } catch (const std::system_error&) {
        Octree_Delete(asideTree_);
        asideTree_ = nullptr;
        return false;
    }
    return true;
}

void TextureCounter::Count(TextureFile* file, int weight) {
    if (weight == 0) return;  // pixels of weight 0 leave no colour behind
    std::int64_t weightOfFile = std::int64_t(file->view.width) * file->view.height * weight;
    counted_ += weightOfFile;
    if (mayCountAside_ && counted_ >= kExactFloatLimit) {
        // From here on the order of the additions can matter.
        Finish();
        mayCountAside_ = false;
    }
    bool aside = mayCountAside_ && counted_ >= countAsideFrom_ && StartAside();
    if (aside) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (jobs_.size() < kMaxWaiting) {
            Job job{std::move(file->bytes), file->view, weight};
            file->bytes.clear();
            if (!spareBytes_.empty()) {
                file->bytes = std::move(spareBytes_.back());
                spareBytes_.pop_back();
            }
            jobs_.push_back(std::move(job));
            lock.unlock();
            changed_.notify_all();
            return;
        }
    }
    CountTexturePixels(tree_, file, weight);
}

void TextureCounter::CountAside() {
    TextureFile work;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return finishing_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        work.view = job.view;  // its rows lie in job.bytes
        CountTexturePixels(asideTree_, &work, job.weight);
        std::lock_guard<std::mutex> lock(mutex_);
        if (spareBytes_.size() < kMaxWaiting) spareBytes_.push_back(std::move(job.bytes));
    }
}

void TextureCounter::Finish() {
    if (!aside_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    aside_.join();
    finishing_ = false;
    spareBytes_.clear();
    // Every weight of both trees is a whole number below 2^24 and so is
    // each sum: adding the trees changes no bit.
    Octree_AddTree(tree_, asideTree_);
    Octree_Delete(asideTree_);
    asideTree_ = nullptr;
}
