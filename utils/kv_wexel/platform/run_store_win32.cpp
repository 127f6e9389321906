// On Windows the per-user store is the registry key; --settings FILE is a
// settings file as on Linux.
#include "kv_wexel/platform/file_run_store.h"
#include "kv_wexel/platform/registry_store.h"

namespace kvwexel {

namespace {

// Counts the writes that failed, so a save can tell whether all arrived.
class WriteCounter final : public SettingsStore {
public:
    explicit WriteCounter(SettingsStore& store) : store_(store) {}

    bool WriteString(const std::string& name, const std::string& text) override {
        return Count(store_.WriteString(name, text));
    }
    bool WriteDword(const std::string& name, std::int32_t value) override {
        return Count(store_.WriteDword(name, value));
    }
    bool WriteFloat(const std::string& name, float value) override { return Count(store_.WriteFloat(name, value)); }
    bool ReadString(const std::string& name, std::string& text) override { return store_.ReadString(name, text); }
    bool ReadDword(const std::string& name, std::int32_t& value) override { return store_.ReadDword(name, value); }
    bool ReadFloat(const std::string& name, float& value) override { return store_.ReadFloat(name, value); }

    int Failures() const { return failures_; }

private:
    bool Count(bool written) {
        if (!written) ++failures_;
        return written;
    }

    SettingsStore& store_;
    int failures_ = 0;
};

class RegistryRunStore final : public RunStore {
public:
    explicit RegistryRunStore(const std::string& subKey) : registry_(subKey) {}

    std::string Place() const override { return "HKEY_CURRENT_USER\\" + registry_.SubKey(); }

    // A missing or unreadable key loads the defaults, as on a first run.
    Outcome Check(bool) const override { return Outcome::Success(); }
    std::string Warning() const override { return ""; }

    void Load(CompileSettings& settings) override { LoadSettings(registry_, settings); }

    // Every value is written even when others fail.
    Outcome Save(const CompileSettings& settings) override {
        WriteCounter counter(registry_);
        SaveSettings(counter, settings);
        if (counter.Failures() == 0) return Outcome::Success();
        return Outcome::Fail("The settings could not be saved to the registry key " + Place() + " (" +
                             std::to_string(counter.Failures()) + " of its values were not written).");
    }

private:
    RegistryStore registry_;
};

}  // namespace

std::unique_ptr<RunStore> OpenRegistryRunStore(const std::string& subKey) {
    return std::make_unique<RegistryRunStore>(subKey);
}

std::unique_ptr<RunStore> OpenRunStore(const std::optional<std::string>& settingsFile) {
    if (settingsFile) return OpenFileRunStore(*settingsFile);
    return OpenRegistryRunStore(kSettingsSubKey);
}

}  // namespace kvwexel
