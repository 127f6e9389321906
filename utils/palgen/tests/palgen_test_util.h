// Helpers of the palgen tests: output capture, list building and comparison,
// generated colour lists, small BMP files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bmp_bytes.h"
#include "palgen/color.h"
#include "test_support.h"

// Sends palgen's messages to a scratch file while alive; starts from a clean state.
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    std::string Text();

private:
    kvtest::TempDir dir_;
    std::FILE* stream_ = nullptr;
};

struct Entry {
    float red, green, blue, weight;
    int index = kUnplacedIndex;
    std::uint32_t flags = 0;
};

ColorList MakeList(const std::vector<Entry>& entries);
std::vector<Entry> Contents(const ColorList& list);
ColorList CopyList(const ColorList& list);
// Same entries in the same order, floats compared bit for bit.
::testing::AssertionResult SameEntries(const ColorList& a, const ColorList& b);

// Generated lists with the features that decide ties: repeated colours,
// colours a few float steps apart, whole and fractional channels, pinned
// entries at random places.
std::vector<Entry> GeneratedEntries(std::mt19937& random, int count, bool wholeChannels, int pinned);

// Runs an action that must end the process with the given status, and returns
// what it printed to standard output.
std::string ExitOutput(const std::function<void()>& action, int status = 1);

using kvtest::Bmp24;
using kvtest::Bmp8;
