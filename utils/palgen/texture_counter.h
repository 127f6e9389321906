// Reading and counting the texture pictures of a walk on two cores. The
// pictures are jobs of a sys::OrderedWork: each is read, checked and, where
// the order of the additions cannot matter, counted by whichever thread is
// free, the calling thread's counts going into the tree and the second
// thread's into a tree of its own that is added to the first. The walk's
// messages and the failures stay on the calling thread, in file order, which
// takes the pictures one after the other.
//
// Weights are whole numbers, and whole numbers add up exactly in a float
// below 2^24: while the weight of the pictures up to one (in file order)
// stays below that, it may be counted in any order on either thread and the
// trees add up to the very weights of counting file after file. A picture
// past that is counted in its turn on the calling thread, into the tree that
// holds every count before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "palgen/texfile.h"
#include "sys/result.h"
#include "sys/two_cores.h"

struct ColorTree;

class TextureCounter {
public:
    struct Picture {
        std::string path;  // as it is opened
        int weight;
        bool regular;  // read ahead only when it is a regular file
    };

    // tree: where the counts go; useWorker: whether a second thread is worth
    // starting for the pictures.
    TextureCounter(ColorTree* tree, std::vector<Picture> pictures, bool useWorker);
    ~TextureCounter();
    TextureCounter(const TextureCounter&) = delete;
    TextureCounter& operator=(const TextureCounter&) = delete;

    // Picture index (indexes never decrease), read and checked; valid until
    // the next Take. Fails as ReadBMP fails on it.
    sys::Result<TextureFile*> Take(std::size_t index);
    // Counts a picture taken last, with its weight, unless it is counted
    // already.
    sys::Outcome CountInTurn(TextureFile* file, int weight);
    // Adds the second thread's counts to the tree.
    sys::Outcome Finish();

private:
    struct Job {
        TextureFile file;
        std::optional<sys::Failure> failure;
        bool readInTurn = false;
    };

    void Work(std::size_t index, sys::Lane lane, Job& job);
    // Records the weight of a picture; true when it may be counted out of
    // order, every weight up to it known and their sum below 2^24.
    bool NoteWeight(std::size_t index, std::int64_t weight);
    bool BelowExactLimit(std::size_t index);

    ColorTree* tree_;
    ColorTree* asideTree_ = nullptr;  // the worker's counts until they are added
    std::vector<Picture> pictures_;
    bool mayCountAside_;

    std::mutex weightsMutex_;
    std::vector<std::int64_t> weights_;     // -1 while unknown
    std::vector<std::int64_t> weightUpTo_;  // for the first known_ pictures
    std::size_t known_ = 0;

    sys::OrderedWork<Job> work_;  // last: its worker uses everything above
};
