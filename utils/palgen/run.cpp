/*
 * Turns the command words into options, checks them, and keeps the console, colour list and tree
 * of a run until its end. Reading the options reports no error: a missing value is just not read,
 * and Check is what refuses it, so it has to be asked before the options are relied on.
 */
#include "palgen/run.h"

#include <algorithm>
#include <cstdarg>
#include <limits>

#include "bmpimage/palette.h"
#include "palgen/octree.h"

namespace {

constexpr int kMedianLimit = 1200;  // pinned colours must stay below it

}  // namespace

// Skips leading white space, takes one sign and stops at the first other character: "12x" gives
// 12, and text without digits gives 0.
int ReadCount(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held one above the int maximum, so more digits cannot overflow and -2147483648 stays
        // reachable; the clamp brings a positive 2147483648 down to 2147483647.
        if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max() + 1LL;
    }
    if (negative) value = -value;
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

PalgenOptions::PalgenOptions(const std::vector<std::string>& args) : words_{"palgen"} {
    words_.insert(words_.end(), args.begin(), args.end());
    verbose_ = FindArg("-v") != 0;
    drawLists_ = FindArg("-bmp") != 0;
    drawTable_ = FindArg("-t") != 0;
    fullShades_ = FindArg("-full") != 0;
    blackAt_ = FindArg("-bl");
    actAt_ = FindArg("-act");
    if (const std::string* count = blackAt_ ? WordAt(blackAt_ + 1) : nullptr) blackCount_ = ReadCount(*count);
    if (const std::string* file = actAt_ ? WordAt(actAt_ + 1) : nullptr) actFile_ = *file;
    if (const std::string* count = actAt_ ? WordAt(actAt_ + 2) : nullptr) actCount_ = ReadCount(*count);
}

// Gives the first match. Position 0 holds the program's own word, so 0 can mean absent.
int PalgenOptions::FindArg(const std::string& word) const {
    for (size_t i = 0; i < words_.size(); ++i) {
        if (words_[i] == word) return int(i);
    }
    return 0;
}

const std::string* PalgenOptions::WordAt(int position) const {
    if (position <= 0 || size_t(position) >= words_.size()) return nullptr;
    return &words_[size_t(position)];
}

sys::Outcome PalgenOptions::Check() const {
    if (blackAt_ && !WordAt(blackAt_ + 1)) return sys::StoppedOf("-bl needs a count: -bl <count>");
    if (actAt_ && (!WordAt(actAt_ + 1) || !WordAt(actAt_ + 2)))
        return sys::StoppedOf("-act needs a file and a count: -act <file> <count>");
    if (actAt_ && actCount_ > kPaletteSize)
        return sys::StoppedOf("-act count %d is above %d, the size of a palette.", actCount_, kPaletteSize);
    // Summed as long long because a count may be the int maximum. Negative counts add nothing;
    // 1198 and 0 make 1199 and pass, 1199 and 0 are refused.
    long long pinned = 1 + std::max(0, blackCount_) + std::max(0, actCount_);
    if (pinned >= kMedianLimit)
        return sys::StoppedOf("%lld pinned colors are too many: fewer than %d leave room to reduce the rest.", pinned,
                              kMedianLimit);
    return sys::Outcome::Success();
}

PalgenRun::PalgenRun(PalgenOptions runOptions, std::FILE* console)
    : options(std::move(runOptions)), out(console), store(console) {}

PalgenRun::~PalgenRun() {
    Color_FreeList(&clist);
    Octree_Delete(ctree);
}

// Arguments must match the format exactly, so a long long needs %lld or a cast to int.
void PalgenRun::Print(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
}
