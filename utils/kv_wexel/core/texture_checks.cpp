/*
 * Decides whether a texture set is fit to be converted, and tells the user why when it is not.
 * CheckTextureSet first has PrepareTextureFolder make sure of gfx and its clip.bmp, then reads the
 * headers of each picture found there. Classify sorts the offending names into lists, and Report
 * turns the most serious list that is not empty into one message. Wrong depth or size stops the
 * set, while sides that are no power of two only bring advice.
 */
#include "kv_wexel/core/texture_checks.h"

#include "kv_wexel/core/texture_script.h"
#include "sys/fs.h"

namespace kvwexel {

namespace {

bool CanOpenForReading(const std::string& path) { return sys::OpenRegularFile(path, "rb") != nullptr; }

void ShowError(UserInterface& ui, const std::string& text) { ui.ShowMessage("Error", text, MessageIcon::Error); }

// The checks format their paths into fixed buffers; a path that would not
// fit is refused rather than cut short.
bool FitsCheckBuffer(UserInterface& ui, const std::string& path) {
    // Strictly less leaves room for the terminating zero: with a buffer of 260, a path of 259
    // bytes passes and one of 260 is refused.
    if (path.size() < kCheckPathBuffer) return true;
    ShowError(ui, "The path " + path + " is too long.\nA path may have at most " +
                      std::to_string(kCheckPathBuffer - 1) + " characters.");
    return false;
}

// Puts clip.bmp into gfx from the tool folder or its files subfolder.
TextureFolderState FetchClip(UserInterface& ui, const std::string& gfxClip, const std::string& toolDir) {
    // Order matters: a clip.bmp directly in the tool folder takes precedence over the one in
    // files.
    for (const std::string& source : {toolDir + "\\clip.bmp", toolDir + "\\files\\clip.bmp"}) {
        if (CanOpenForReading(source)) {
            sys::CopyFile(source, gfxClip);
            return TextureFolderState::TextureFolderReady;
        }
    }
    ShowError(ui, toolDir + "\\files\\clip.bmp not found!\nPlease restore this file to your KVtools folder!");
    return TextureFolderState::ClipMissing;
}

// Names of the offending pictures, one list per rule, each name ended by a newline so that it can
// go straight into the message. An empty list means that nothing broke that rule.
struct PictureLists {
    std::string depth;
    std::string size;
    std::string power;
};

// The rules are tested independently, so one picture can enter several lists: 24x24 at 8 bits
// enters all three.
void Classify(const std::string& name, const BMPHeaders& bmp, PictureLists& lists) {
    if (bmp.bits != 24) lists.depth += name + "\n";
    // Heights can be negative for top-down pictures; these fall below 16 and are listed here
    // whatever their size.
    if (bmp.width < 16 || bmp.height < 16 || bmp.width % 16 != 0 || bmp.height % 16 != 0) {
        lists.size += name + "\n";
    }
    if (!IsPowerOfTwo(bmp.width) || !IsPowerOfTwo(bmp.height)) lists.power += name + "\n";
}

// Shows at most one box. The order of the tests sets the priority, so size faults come to light
// only once every depth is right.
bool Report(UserInterface& ui, const PictureLists& lists) {
    if (!lists.depth.empty()) {
        ui.ShowMessage(
            "BMP files in wrong format",
            "The following BMP files are not in 24-bit format:\n" + lists.depth +
                "\nPlease convert these images to 24-bit BMP format\nwith an image editor such as IrfanView.",
            MessageIcon::Warning);
        return false;
    }
    if (!lists.size.empty()) {
        ui.ShowMessage("BMP files with wrong size",
                       "The following BMP files either have dimensions that are not\n"
                       "multiples of 16 or are smaller than 16x16 pixels:\n" +
                           lists.size +
                           "\nPlease resize these images to multiple-of-16\n"
                           "(preferrably power-of-2) dimensions of at least 16x16 pixels\n"
                           "with an image editor such as IrfanView.",
                       MessageIcon::Warning);
        return false;
    }
    if (!lists.power.empty()) {
        ui.ShowMessage("BMP files with non-power-of-2 dimensions",
                       "The following BMP files have non-power-of-2 dimensions:\n" + lists.power +
                           "\nAlthough Korvane 1.3 allows textures of these dimensions on\n"
                           "non-3DFX video cards, there may be mipmapping artifacts.\n"
                           "Please consider resizing these images to power-of-2 dimensions of\n"
                           "at least 16x16 pixels with an image editor such as IrfanView.",
                       MessageIcon::Information);
    }
    // Reached with no fault at all or after the power-of-two advice, neither of which blocks the
    // script.
    return true;
}

}  // namespace

// Lengths are checked before the disk is touched, so a refused path leaves nothing behind. The map
// folder must come before gfx, so that a mistyped folder is reported and not created.
TextureFolderState PrepareTextureFolder(UserInterface& ui, const std::string& mapFolder, const std::string& toolDir) {
    const std::string gfx = GfxFolderOf(mapFolder);
    const std::string gfxClip = gfx + "\\clip.bmp";
    // The longest path of each folder; the others are shorter.
    if (!FitsCheckBuffer(ui, gfxClip) || !FitsCheckBuffer(ui, toolDir + "\\files\\clip.bmp")) {
        return TextureFolderState::MapFolderMissing;
    }
    if (sys::Stat(mapFolder).kind == sys::EntryKind::Missing) {
        ShowError(ui, "That folder does not exist!");
        return TextureFolderState::MapFolderMissing;
    }
    if (sys::Stat(gfx).kind == sys::EntryKind::Missing && !sys::MakeFolder(gfx)) {
        ShowError(ui, "Couldn't create folder " + gfx + "!\nPlease check folder permissions!");
        return TextureFolderState::GfxNotCreated;
    }
    // A clip that is already there is kept, never replaced by the tool folder's.
    if (CanOpenForReading(gfxClip)) return TextureFolderState::TextureFolderReady;
    return FetchClip(ui, gfxClip, toolDir);
}

std::optional<BMPHeaders> ReadBmpHeaders(const std::string& path) { return PeekBMP(path); }

// A power of two has one bit set, so n & (n - 1) clears it to zero: 64 & 63 is 0, but 48 & 47 is
// 32. The range tests must come first, because n - 1 would overflow for the smallest integer.
bool IsPowerOfTwo(std::int32_t n) { return n >= 2 && n <= 16384 && (n & (n - 1)) == 0; }

bool CheckTextureSet(UserInterface& ui, const std::string& toolDir, const std::string& mapFolder) {
    if (PrepareTextureFolder(ui, mapFolder, toolDir) != TextureFolderState::TextureFolderReady) return false;
    const std::string gfx = GfxFolderOf(mapFolder);
    PictureLists lists;
    for (const sys::FolderEntry& entry : sys::FindEntries(gfx + "\\*.bmp").value_or(std::vector<sys::FolderEntry>{})) {
        // The palette picture palgen writes is not a texture (exact spelling only).
        if (entry.isFolder || entry.name == "colormap.bmp") continue;
        const std::string path = gfx + "\\" + entry.name;
        // Gives up on the whole set at the first path that is too long, without reporting the
        // faults collected so far.
        if (!FitsCheckBuffer(ui, path)) return false;
        // Files whose headers cannot be read are passed over and do not count as faults.
        if (const auto headers = ReadBmpHeaders(path)) Classify(entry.name, *headers, lists);
    }
    return Report(ui, lists);
}

}  // namespace kvwexel
