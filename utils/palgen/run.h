// One palgen run: its command line read once into options, the console its
// messages go to, and the state of its stages (the colour tree, the colour
// list with the store of its entries, the shade table). Owned by the caller
// of the run and passed by reference to the stages; two runs never share
// anything.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "palgen/cmap.h"
#include "palgen/color.h"
#include "sys/console.h"
#include "sys/result.h"

struct ColorTree;

// The weight of pixels, as the bytes of their texture files, from which
// loading counts on a second core too (see ScanMiptexDir).
constexpr std::uint64_t kCountAsideFromBytes = std::uint64_t(3) << 20;

class PalgenOptions {
public:
    // The words of the command line after the program name.
    explicit PalgenOptions(const std::vector<std::string>& args);

    // The position of the first word equal to word (with regard to case),
    // counting the program name as position 0; 0 when there is none.
    int FindArg(const std::string& word) const;
    // Why the options cannot make a run: an option without its arguments, an
    // -act count beyond a palette, more pinned colours than reduction can
    // keep. A failure of kind Stopped.
    sys::Outcome Check() const;

    bool Given() const { return words_.size() > 1; }
    const std::string& Folder() const { return words_.back(); }
    bool Verbose() const { return verbose_; }          // -v
    bool DrawLists() const { return drawLists_; }      // -bmp
    bool DrawTable() const { return drawTable_; }      // -t
    bool FullShades() const { return fullShades_; }    // -full
    bool PinsBlacks() const { return blackAt_ != 0; }  // -bl <count>
    int BlackCount() const { return blackCount_; }
    bool PinsAct() const { return actAt_ != 0; }  // -act <file> <count>
    const std::string& ActFile() const { return actFile_; }
    int ActCount() const { return actCount_; }

private:
    // The word at a position, if there is one (the program name is none).
    const std::string* WordAt(int position) const;

    std::vector<std::string> words_;  // position 0 is the program name
    bool verbose_, drawLists_, drawTable_, fullShades_;
    int blackAt_, actAt_;
    int blackCount_ = 0, actCount_ = 0;
    std::string actFile_;
};

class PalgenRun {
public:
    // Messages go to out.
    PalgenRun(PalgenOptions options, std::FILE* out);
    ~PalgenRun();
    PalgenRun(const PalgenRun&) = delete;
    PalgenRun& operator=(const PalgenRun&) = delete;

    // printf to the run's console.
    void Print(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    const PalgenOptions options;
    std::FILE* const out;
    ColorStore store;  // before the lists that use it
    ColorTree* ctree = nullptr;
    ColorList clist{&store};
    Cmap cmap;
    std::string colormapPath;
    // The counts of stages that keep them in a form of their own (the
    // straightforward stages' pointer octree), from counting to collecting.
    std::shared_ptr<void> otherCounts;
    // Texture bytes from which loading uses a second core; tests lower it.
    std::uint64_t countAsideFrom = kCountAsideFromBytes;
};

// A decimal count as the command line gives it: optional blanks, an optional
// sign, then digits up to the first other character; 0 when there is no
// number. Held at the bounds of an int.
int ReadCount(const std::string& text);
