// A settings store in one file in the registry export format REGEDIT4,
// holding the values under the key the Windows build uses, so the file can
// be imported into a Windows registry as it is: the per-user store on Linux,
// and the file of --settings FILE on both systems.
#pragma once

#include <optional>
#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"
#include "kv_wexel/core/settings_store.h"
#include "kv_wexel/platform/reg_document.h"

namespace kvwexel {

inline constexpr const char* kStoreKey = "HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel";

// The per-user settings file of the Linux build (Windows keeps them in the
// registry): $XDG_CONFIG_HOME/Korvane Community/KVWexel.reg, with ~/.config
// when the variable is unset (or not an absolute path).
std::string DefaultStorePath();

enum class StoreFileState {
    Missing,     // no file yet: every value is absent
    Readable,    // a registry export: REGEDIT4 or version 5
    Foreign,     // some other file: read as if missing, never written
    Unreadable,  // there but it cannot be read (a folder, no permission)
};

class StoreFile final : public SettingsStore {
public:
    explicit StoreFile(std::string path);

    const std::string& Path() const { return path_; }
    StoreFileState State() const;

    // Each write replaces the whole file atomically, keeping every line of
    // it that holds other values. A string with a line break cannot be
    // stored (false).
    bool WriteString(const std::string& name, const std::string& text) override;
    bool WriteDword(const std::string& name, std::int32_t value) override;
    bool WriteFloat(const std::string& name, float value) override;

    bool ReadString(const std::string& name, std::string& text) override;
    bool ReadDword(const std::string& name, std::int32_t& value) override;
    bool ReadFloat(const std::string& name, float& value) override;

    // Between these two the writes are collected and the file is replaced
    // once, so a save that is interrupted leaves the previous file whole.
    // EndUpdate is false when the file could not be written.
    void BeginUpdate();
    bool EndUpdate();

    // Between these two the file is read once and every read answers from
    // that copy.
    void BeginReading();
    void EndReading();

private:
    struct Snapshot {
        StoreFileState state;
        std::optional<RegDocument> document;
    };
    Snapshot ReadSnapshot() const;
    std::optional<RegDocument> Load() const;
    std::optional<RegValue> Read(const std::string& name) const;
    bool Write(const std::string& name, const std::string& data);
    bool Store(const RegDocument& document) const;

    std::string path_;
    // The document read once for a load, or collecting an update's writes.
    std::optional<RegDocument> held_;
    bool updateFailed_ = false;
    bool updating_ = false;
};

// Saves the record with a single replacement of the file; a file that is not
// a registry export is never replaced. The failure names the file and says
// what to do.
Outcome SaveSettingsToFile(StoreFile& store, const CompileSettings& settings);

// Why the record could not be saved to a file in this state.
std::string SaveRefusal(const std::string& path, StoreFileState state);

// Loads the record with a single read of the file.
void LoadSettingsFromFile(StoreFile& store, CompileSettings& settings);

}  // namespace kvwexel
