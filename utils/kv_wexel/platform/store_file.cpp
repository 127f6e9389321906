/*
 * Reads and writes named settings in a registry export file by loading the whole document, finding
 * or changing one value in it and, for a write, replacing the file. The typed methods convert
 * their values and go through Read and Write, which use the document in held_ or load one from
 * disk. held_ serves as the fixed copy of a load and as the collecting document of an update, so
 * the Begin and End pairs must not overlap. SaveSettingsToFile and LoadSettingsFromFile put a
 * whole record inside the matching pair.
 */
#include "kv_wexel/platform/store_file.h"

#include "sys/fs.h"

namespace kvwexel {

namespace {

// Makes the folders on the way to a file that do not exist yet. Either
// slash separates a path text's folders.
void MakeParentFolders(const std::string& filePath) {
    // Starting at 1 skips a leading slash, which would give an empty folder name. For "/a/b/x.reg"
    // the turns try "/a" and then "/a/b", parents before children; the file name after the last
    // slash is never made into a folder.
    for (std::size_t slash = filePath.find_first_of("/\\", 1); slash != std::string::npos;
         slash = filePath.find_first_of("/\\", slash + 1)) {
        std::string folder = filePath.substr(0, slash);
        if (sys::Stat(folder).kind == sys::EntryKind::Missing) sys::MakeFolder(folder);
    }
}

}  // namespace

StoreFile::StoreFile(std::string path) : path_(std::move(path)) {}

// The file as it is on disk: its state and its document, where a missing
// file reads as an empty document; no document when it cannot be read or is
// not an export, so nothing is ever written over it.
StoreFile::Snapshot StoreFile::ReadSnapshot() const {
    sys::FileStatus status = sys::Stat(path_);
    // Missing has to be told apart from unreadable: only here may a write start from an empty
    // document, because there is no content to lose.
    if (status.kind == sys::EntryKind::Missing) return {StoreFileState::Missing, RegDocument()};
    if (status.kind == sys::EntryKind::Folder) return {StoreFileState::Unreadable, std::nullopt};
    std::optional<std::string> text = sys::ReadWholeFile(path_);
    if (!text) return {StoreFileState::Unreadable, std::nullopt};
    std::optional<RegDocument> document = RegDocument::Parse(*text);
    if (!document) return {StoreFileState::Foreign, std::nullopt};
    return {StoreFileState::Readable, std::move(document)};
}

StoreFileState StoreFile::State() const { return ReadSnapshot().state; }

std::optional<RegDocument> StoreFile::Load() const { return ReadSnapshot().document; }

std::optional<RegValue> StoreFile::Read(const std::string& name) const {
    // The disk is read only when no document is held. During an update a read therefore sees the
    // writes collected so far, not the file's older values.
    std::optional<RegDocument> loaded = held_ ? std::nullopt : Load();
    const std::optional<RegDocument>& document = held_ ? held_ : loaded;
    if (!document) return std::nullopt;
    return document->Find(kStoreKey, name);
}

bool StoreFile::Store(const RegDocument& document) const {
    // The bytes are made first, so a document that cannot be encoded leaves the disk untouched,
    // folders included.
    std::optional<std::string> bytes = document.Bytes();
    if (!bytes) return false;
    MakeParentFolders(path_);
    return sys::ReplaceFileAtomically(path_, *bytes);
}

bool StoreFile::Write(const std::string& name, const std::string& data) {
    if (updating_) {
        // The first write of an update loads the file, and later ones change that same document in
        // memory.
        if (!held_) held_ = Load();
        if (!held_) {
            // The failure must be remembered: a later write may manage to load the file, and
            // EndUpdate would then store a record that lacks this value.
            updateFailed_ = true;
            return false;
        }
        held_->Set(kStoreKey, name, data);
        return true;
    }
    std::optional<RegDocument> document = Load();
    if (!document) return false;
    document->Set(kStoreKey, name, data);
    return Store(*document);
}

bool StoreFile::WriteString(const std::string& name, const std::string& text) {
    std::optional<std::string> data = RegStringData(text);
    return data && Write(name, *data);
}

bool StoreFile::WriteDword(const std::string& name, std::int32_t value) {
    return Write(name, RegDwordData(static_cast<std::uint32_t>(value)));
}

bool StoreFile::WriteFloat(const std::string& name, float value) {
    return Write(name, RegBinaryData(FloatBytes(value)));
}

bool StoreFile::ReadString(const std::string& name, std::string& text) {
    std::optional<RegValue> value = Read(name);
    // A value of another kind counts as absent, and text keeps what the caller put there.
    if (!value || value->kind != RegKind::String) return false;
    text = value->text;
    return true;
}

bool StoreFile::ReadDword(const std::string& name, std::int32_t& value) {
    std::optional<RegValue> stored = Read(name);
    if (!stored || stored->kind != RegKind::Dword) return false;
    value = static_cast<std::int32_t>(stored->dword);
    return true;
}

bool StoreFile::ReadFloat(const std::string& name, float& value) {
    std::optional<RegValue> stored = Read(name);
    if (!stored || stored->kind != RegKind::Binary) return false;
    std::optional<float> decoded = FloatOfBytes(stored->bytes);
    if (!decoded) return false;
    value = *decoded;
    return true;
}

void StoreFile::BeginUpdate() {
    updating_ = true;
    // Drops any document still held, so the update starts from the file as it is at the first
    // write.
    held_.reset();
    updateFailed_ = false;
}

bool StoreFile::EndUpdate() {
    updating_ = false;
    std::optional<RegDocument> document = std::move(held_);
    // A moved-from optional still counts as holding a value; without the reset, later reads would
    // answer from the emptied document.
    held_.reset();
    if (updateFailed_) return false;
    // No document means that no write reached the update: this succeeds without touching the file.
    return !document || Store(*document);
}

// A file that cannot be read, or is no export, reads as an empty document:
// every value absent, as a read of it alone would find.
void StoreFile::BeginReading() { held_ = Load().value_or(RegDocument()); }

void StoreFile::EndReading() { held_.reset(); }

std::string SaveRefusal(const std::string& path, StoreFileState state) {
    if (state == StoreFileState::Foreign) {
        return "The settings were not saved: " + path +
               " is not a settings file (a REGEDIT4 or version 5 registry export), so it is left as it is.\n"
               "Move that file away, or choose another settings file, and save again.";
    }
    return "The settings could not be saved to " + path + ".";
}

Outcome SaveSettingsToFile(StoreFile& store, const CompileSettings& settings) {
    store.BeginUpdate();
    SaveSettings(store, settings);
    if (store.EndUpdate()) return Outcome::Success();
    // The state is read from disk anew, after the failure, and serves only to choose the message.
    return Outcome::Fail(SaveRefusal(store.Path(), store.State()));
}

void LoadSettingsFromFile(StoreFile& store, CompileSettings& settings) {
    // Without this pair each value would read and parse the file again, and a file replaced midway
    // could give a mix of old and new values.
    store.BeginReading();
    LoadSettings(store, settings);
    store.EndReading();
}

}  // namespace kvwexel
