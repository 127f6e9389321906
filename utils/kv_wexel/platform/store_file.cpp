#include "kv_wexel/platform/store_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sys/fs.h"
#include "sys/little_endian.h"

namespace kvwexel {

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return ".";
}

// Makes the folders on the way to a file that do not exist yet.
void MakeParentFolders(const std::string& filePath) {
    for (std::size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1)) {
        std::string folder = filePath.substr(0, slash);
        if (sys::Stat(folder).kind == sys::EntryKind::Missing) sys::MakeFolder(folder);
    }
}

std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOfBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

std::string DefaultStorePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder = config && config[0] == '/' ? std::string(config) : HomeFolder() + "/.config";
    return folder + "/Korvane Community/KVWexel.reg";
}

StoreFile::StoreFile(std::string path) : path_(std::move(path)) {}

StoreFileState StoreFile::State() const {
    sys::FileStatus status = sys::Stat(path_);
    if (status.kind == sys::EntryKind::Missing) return StoreFileState::Missing;
    if (status.kind == sys::EntryKind::Folder) return StoreFileState::Unreadable;
    std::optional<std::string> text = sys::ReadWholeFile(path_);
    if (!text) return StoreFileState::Unreadable;
    return RegDocument::Parse(*text) ? StoreFileState::Readable : StoreFileState::NotRegedit;
}

// The document as it is on disk; a missing file or one that is not
// REGEDIT4 reads as an empty document. Nothing when it cannot be read.
std::optional<RegDocument> StoreFile::Load() const {
    sys::FileStatus status = sys::Stat(path_);
    if (status.kind == sys::EntryKind::Missing) return RegDocument();
    if (status.kind == sys::EntryKind::Folder) return std::nullopt;
    std::optional<std::string> text = sys::ReadWholeFile(path_);
    if (!text) return std::nullopt;
    std::optional<RegDocument> document = RegDocument::Parse(*text);
    return document ? document : RegDocument();
}

std::optional<RegValue> StoreFile::Read(const std::string& name) const {
    std::optional<RegDocument> document = pending_ ? pending_ : Load();
    if (!document) return std::nullopt;
    return document->Find(kStoreKey, name);
}

bool StoreFile::Store(const RegDocument& document) const {
    MakeParentFolders(path_);
    return sys::ReplaceFileAtomically(path_, document.Text());
}

bool StoreFile::Write(const std::string& name, const std::string& data) {
    if (updating_) {
        if (!pending_) pending_ = Load();
        if (!pending_) {
            pendingFailed_ = true;
            return false;
        }
        pending_->Set(kStoreKey, name, data);
        return true;
    }
    std::optional<RegDocument> document = Load();
    if (!document) return false;
    document->Set(kStoreKey, name, data);
    return Store(*document);
}

bool StoreFile::writeString(const std::string& name, const std::string& text) {
    std::optional<std::string> data = RegStringData(text);
    return data && Write(name, *data);
}

bool StoreFile::writeDword(const std::string& name, std::int32_t value) {
    return Write(name, RegDwordData(static_cast<std::uint32_t>(value)));
}

bool StoreFile::writeFloat(const std::string& name, float value) {
    std::uint32_t bits = FloatBits(value);
    std::vector<std::uint8_t> bytes(4);
    sys::PutU32(bytes.data(), bits);
    return Write(name, RegBinaryData(bytes));
}

bool StoreFile::readString(const std::string& name, std::string& text) {
    std::optional<RegValue> value = Read(name);
    if (!value || value->kind != RegKind::String) return false;
    text = value->text;
    return true;
}

bool StoreFile::readDword(const std::string& name, std::int32_t& value) {
    std::optional<RegValue> stored = Read(name);
    if (!stored || stored->kind != RegKind::Dword) return false;
    value = static_cast<std::int32_t>(stored->dword);
    return true;
}

bool StoreFile::readFloat(const std::string& name, float& value) {
    std::optional<RegValue> stored = Read(name);
    if (!stored || stored->kind != RegKind::Binary || stored->bytes.size() != 4) return false;
    value = FloatOfBits(sys::GetU32(stored->bytes.data()));
    return true;
}

void StoreFile::BeginUpdate() {
    updating_ = true;
    pending_.reset();
    pendingFailed_ = false;
}

bool StoreFile::EndUpdate() {
    updating_ = false;
    std::optional<RegDocument> document = std::move(pending_);
    pending_.reset();
    if (pendingFailed_) return false;
    return !document || Store(*document);
}

bool SaveSettingsToFile(StoreFile& store, const CompileSettings& settings) {
    store.BeginUpdate();
    saveSettings(store, settings);
    return store.EndUpdate();
}

}  // namespace kvwexel
