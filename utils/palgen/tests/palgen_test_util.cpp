/*
 * Runs palgen with its messages going to a scratch file, and turns colour lists into plain entries
 * and back. Tests build a list from entries, let palgen work on it, then compare lists as entries,
 * bit for bit. Random entries come from a caller's generator, so the same generator state gives
 * the same list again.
 */
#include <gtest/gtest.h>

#include "palgen_test_util.h"

#include <cstdlib>
#include <cstring>

#include "test_support.h"

OutputCapture::OutputCapture(const std::vector<std::string>& args) {
    // A scratch file rather than a memory stream: Windows has none.
    stream_ = std::fopen((dir_ / "output.txt").c_str(), "w+b");
    run_ = std::make_unique<PalgenRun>(PalgenOptions(args), stream_);
}

OutputCapture::~OutputCapture() {
    // The run was handed the stream, so it goes first; closing the stream earlier would leave the
    // run holding a dead handle.
    run_.reset();
    if (stream_) std::fclose(stream_);
}

std::string OutputCapture::Text() {
    std::fflush(stream_);
    long size = std::ftell(stream_);
    std::string text(std::size_t(size > 0 ? size : 0), '\0');
    std::rewind(stream_);
    text.resize(std::fread(text.data(), 1, text.size(), stream_));
    // C requires a positioning call between reading and writing one stream. Going back to the old
    // end also makes the next message follow the last one.
    std::fseek(stream_, size, SEEK_SET);
    return text;
}

ColorList MakeList(const std::vector<Entry>& entries, ColorStore* store) {
    ColorList list(store);
    for (const Entry& e : entries) {
        EXPECT_TRUE(Color_AddTuple2(&list, e.index, e.red, e.green, e.blue, e.flags, 1));
        // Setting the weight through the tail relies on the add having appended the new entry
        // there.
        list.tail->weight = e.weight;
    }
    return list;
}

std::vector<Entry> Contents(const ColorList& list) {
    std::vector<Entry> entries;
    for (const ColorNode* n = list.head; n; n = n->next)
        entries.push_back({n->red, n->green, n->blue, n->weight, n->index, n->flags});
    return entries;
}

// No store is passed on, so the copy lives on the heap even when the source list came from a
// store.
ColorList CopyList(const ColorList& list) { return MakeList(Contents(list)); }

namespace {

// Unlike ==, this tells 0.0 from -0.0 and accepts two NaNs with the same bits.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Describe(const Entry& e) {
    char text[160];
    // Nine significant digits tell any two different finite floats apart, so even neighbours one
    // step apart print differently.
    std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g) w %.9g i %d f %u", e.red, e.green, e.blue, e.weight, e.index,
                  e.flags);
    return text;
}

}  // namespace

::testing::AssertionResult SameEntries(const ColorList& a, const ColorList& b) {
    std::vector<Entry> x = Contents(a), y = Contents(b);
    if (x.size() != y.size() || a.count != b.count)
        return ::testing::AssertionFailure() << "counts " << a.count << " and " << b.count;
    for (size_t i = 0; i < x.size(); ++i) {
        const Entry &p = x[i], &q = y[i];
        bool same = SameBits(p.red, q.red) && SameBits(p.green, q.green) && SameBits(p.blue, q.blue) &&
                    SameBits(p.weight, q.weight) && p.index == q.index && p.flags == q.flags;
        if (!same)
            return ::testing::AssertionFailure() << "entry " << i << ": " << Describe(p) << " vs " << Describe(q);
    }
    return ::testing::AssertionSuccess();
}

std::vector<Entry> GeneratedEntries(std::mt19937& random, int count, bool wholeChannels, int pinned) {
    std::uniform_int_distribution<int> channel(0, 255), small(0, 7), weight(1, 9), pick(0, 9);
    std::vector<Entry> entries;
    auto value = [&]() -> float {
        if (wholeChannels) return float(channel(random));
        float v = float(channel(random)) + float(small(random)) * 0.125f;
        for (int i = small(random) % 3; i > 0; --i) v = std::nextafter(v, 300.0f);
        return std::min(v, 255.9f);
    };
    while (int(entries.size()) < count) {
        // Of ten equally likely draws, 0 and 1 reuse an earlier colour and 2 makes a near
        // neighbour; the rest, and the first entry, are fresh. With whole channels a 2 is fresh
        // too, since a float step would break wholeness.
        int kind = pick(random);
        if (kind < 2 && !entries.empty()) {
            // A repeat of an earlier colour, or the same channels in another order.
            Entry e = entries[std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random)];
            if (kind == 1) std::swap(e.red, e.blue);
            e.weight = float(weight(random));
            e.index = kUnplacedIndex;
            e.flags = 0;
            entries.push_back(e);
        } else if (kind == 2 && !entries.empty() && !wholeChannels) {
            // A neighbour a float step or two away from an earlier colour.
            Entry e = entries[std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random)];
            e.green = std::nextafter(e.green, kind ? 300.0f : -1.0f);
            e.red = std::nextafter(e.red, -1.0f);
            e.weight = float(weight(random));
            e.index = kUnplacedIndex;
            e.flags = 0;
            entries.push_back(e);
        } else {
            entries.push_back({value(), value(), value(), float(weight(random))});
        }
    }
    for (int i = 0; i < pinned && i < count; ++i) {
        // The same entry may be picked twice; the later pin then overwrites the earlier, leaving
        // fewer pinned entries than asked for. Indices count up from 2, so no two pinned entries
        // share one.
        Entry& e = entries[std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random)];
        e.flags = (i % 2) ? COLOR_PERM : (COLOR_PERM | COLOR_FIXED);
        e.index = 2 + i;
        e.weight = 1;
    }
    return entries;
}

std::string WhyNot(const sys::Outcome& outcome) { return outcome ? "succeeded" : outcome.Why(); }
