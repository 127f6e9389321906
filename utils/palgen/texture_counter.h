// Counting the pixels of the texture files on two threads. The walk, the
// reading and checking of each file and its message stay on the calling
// thread, in file order; the pixels of a file may be counted on a second
// thread into a colour tree of its own, which is added to the first at the
// end. Weights are whole numbers, and whole numbers add up exactly in a
// float below 2^24, so while the weight counted in all stays below that the
// two trees add up to the very weights of counting file after file. From
// there on the files are counted after each other on the calling thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "palgen/texfile.h"

struct ColorTree;

// Below this much weight in all a second thread costs more than it saves.
constexpr std::int64_t kCountAsideFrom = std::int64_t(1) << 20;

class TextureCounter {
public:
    // tree: where the counts go; countAsideFrom: the weight counted on the
    // calling thread before a second one is used.
    TextureCounter(ColorTree* tree, std::int64_t countAsideFrom);
    ~TextureCounter();  // Finish()
    TextureCounter(const TextureCounter&) = delete;
    TextureCounter& operator=(const TextureCounter&) = delete;

    // Counts every pixel of the picture last read into file, with one
    // weight, as CountTexturePixels does; may take the file's bytes.
    void Count(TextureFile* file, int weight);
    // Waits for every count and adds them to the tree.
    void Finish();

private:
    struct Job {
        std::vector<std::uint8_t> bytes;
        BMPView view;
        int weight;
    };

    bool StartAside();
    void CountAside();

    ColorTree* tree_;
    std::int64_t countAsideFrom_;
    bool mayCountAside_;
    std::int64_t counted_ = 0;  // the weight of every pixel counted so far

    ColorTree* asideTree_ = nullptr;
    std::thread aside_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::vector<std::vector<std::uint8_t>> spareBytes_;  // buffers handed back for the next files
    bool finishing_ = false;
};
