// Helpers of the palgen tests: output capture, list building and comparison,
// generated colour lists, small BMP files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bmp_bytes.h"
#include "palgen/color.h"
#include "palgen/run.h"
#include "test_support.h"

// A palgen run of the given command line (without the program name) whose
// messages go to a scratch file.
class OutputCapture {
public:
    explicit OutputCapture(const std::vector<std::string>& args = {});
    ~OutputCapture();
    PalgenRun& run() { return *run_; }
    ColorStore* store() { return &run_->store; }
    // Everything the run has printed so far.
    std::string Text();

private:
    kvtest::TempDir dir_;
    std::FILE* stream_ = nullptr;
    std::unique_ptr<PalgenRun> run_;
};

struct Entry {
    float red, green, blue, weight;
    int index = kUnplacedIndex;
    std::uint32_t flags = 0;
};

// A list of the entries, from the heap or from a store.
ColorList MakeList(const std::vector<Entry>& entries, ColorStore* store = nullptr);
std::vector<Entry> Contents(const ColorList& list);
ColorList CopyList(const ColorList& list);
// Same entries in the same order, floats compared bit for bit.
::testing::AssertionResult SameEntries(const ColorList& a, const ColorList& b);

// Generated lists with the features that decide ties: repeated colours,
// colours a few float steps apart, whole and fractional channels, pinned
// entries at random places.
std::vector<Entry> GeneratedEntries(std::mt19937& random, int count, bool wholeChannels, int pinned);

// Why an operation failed; "succeeded" when it did not fail.
std::string WhyNot(const sys::Outcome& outcome);

using kvtest::Bmp24;
using kvtest::Bmp8;
