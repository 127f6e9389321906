#include "palgen/texture_counter.h"

#include <utility>

#include "palgen/octree.h"

namespace {

constexpr std::int64_t kExactFloatLimit = std::int64_t(1) << 24;
// Pictures read (and counted) ahead of the one the walk is at.
constexpr std::size_t kPicturesAhead = 4;

}  // namespace

TextureCounter::TextureCounter(ColorTree* tree, std::vector<Picture> pictures, bool useWorker)
    : tree_(tree),
      pictures_(std::move(pictures)),
      // The tree starts empty, so that the sums of both trees are the sums of
      // the pictures alone.
      mayCountAside_(tree && Octree_IsEmpty(tree)),
      weights_(pictures_.size(), -1),
      weightUpTo_(pictures_.size(), 0),
      work_(
          pictures_.size(), kPicturesAhead,
          [this](std::size_t index, sys::Lane lane, Job& job) { Work(index, lane, job); },
          useWorker && mayCountAside_ && (asideTree_ = Octree_New()) != nullptr) {}

TextureCounter::~TextureCounter() {
    work_.Stop();
    Octree_Delete(asideTree_);
}

bool TextureCounter::NoteWeight(std::size_t index, std::int64_t weight) {
    std::lock_guard<std::mutex> lock(weightsMutex_);
    weights_[index] = weight;
    for (; known_ < weights_.size() && weights_[known_] >= 0; ++known_)
        weightUpTo_[known_] = (known_ > 0 ? weightUpTo_[known_ - 1] : 0) + weights_[known_];
    return mayCountAside_ && known_ > index && weightUpTo_[index] < kExactFloatLimit;
}

bool TextureCounter::BelowExactLimit(std::size_t index) {
    std::lock_guard<std::mutex> lock(weightsMutex_);
    return mayCountAside_ && known_ > index && weightUpTo_[index] < kExactFloatLimit;
}

void TextureCounter::Work(std::size_t index, sys::Lane lane, Job& job) {
    job.failure.reset();
    job.file.counted = false;
    job.file.counter = this;
    job.file.index = index;
    const Picture& picture = pictures_[index];
    // A FIFO or device is opened in its turn, as it would be without a second
    // thread: reading it may block.
    job.readInTurn = !picture.regular;
    if (job.readInTurn) return;
    if (sys::Outcome read = ReadTextureFile(picture.path, &job.file); !read) {
        job.failure = read.Error();
        return;
    }
    std::int64_t weight = std::int64_t(job.file.view.width) * job.file.view.height * picture.weight;
    if (!NoteWeight(index, weight)) return;
    ColorTree* tree = lane == sys::Lane::Worker ? asideTree_ : tree_;
    if (sys::Outcome counted = CountTexturePixels(tree, &job.file, picture.weight); !counted) {
        job.failure = counted.Error();
        return;
    }
    job.file.counted = true;
}

sys::Result<TextureFile*> TextureCounter::Take(std::size_t index) {
    Job& job = work_.Take(index);
    if (job.readInTurn) {
        job.readInTurn = false;
        if (sys::Outcome read = ReadTextureFile(pictures_[index].path, &job.file); !read) return read.Error();
        NoteWeight(index, std::int64_t(job.file.view.width) * job.file.view.height * pictures_[index].weight);
    }
    if (job.failure) return *job.failure;
    return &job.file;
}

sys::Outcome TextureCounter::CountInTurn(TextureFile* file, int weight) {
    if (file->counted) return sys::Outcome::Success();
    // Past the limit the order of the additions matters: every count before
    // this picture goes into the tree first. (No picture past it is counted
    // out of order, so the second thread no longer touches its tree.)
    if (!BelowExactLimit(file->index)) {
        if (sys::Outcome added = Finish(); !added) return added;
    }
    sys::Outcome counted = CountTexturePixels(tree_, file, weight);
    file->counted = counted.Succeeded();
    return counted;
}

sys::Outcome TextureCounter::Finish() {
    if (!asideTree_) return sys::Outcome::Success();
    sys::Outcome added = Octree_AddTree(tree_, asideTree_);
    Octree_Delete(asideTree_);
    asideTree_ = nullptr;
    return added;
}
