// The per-user settings store on Windows: one key under HKEY_CURRENT_USER,
// every value opened, done and closed by itself. Paths are REG_SZ values,
// integers and flags REG_DWORD, floats REG_BINARY of exactly 4 bytes; a
// value of another kind or size counts as absent.
#pragma once

#include <memory>
#include <string>

#include "kv_wexel/core/settings_store.h"
#include "kv_wexel/platform/run_store.h"

namespace kvwexel {

// The key below HKEY_CURRENT_USER that holds kv_wexel's settings.
inline constexpr const char* kSettingsSubKey = "Software\\Korvane Community\\KVWexel";

class RegistryStore final : public SettingsStore {
public:
    // subKey: below HKEY_CURRENT_USER (the tests use keys of their own).
    explicit RegistryStore(std::string subKey = kSettingsSubKey);

    const std::string& SubKey() const { return subKey_; }

    bool WriteString(const std::string& name, const std::string& text) override;
    bool WriteDword(const std::string& name, std::int32_t value) override;
    bool WriteFloat(const std::string& name, float value) override;

    bool ReadString(const std::string& name, std::string& text) override;
    bool ReadDword(const std::string& name, std::int32_t& value) override;
    bool ReadFloat(const std::string& name, float& value) override;

private:
    std::string subKey_;
};

// The store of a run kept in a registry key (OpenRunStore's without a
// settings file, with kSettingsSubKey); its save tells whether every value
// was written.
std::unique_ptr<RunStore> OpenRegistryRunStore(const std::string& subKey);

}  // namespace kvwexel
