/*
 * Backs a run's settings with one StoreFile that the object holds for its whole life, so each
 * answer rests on that file's state. Loading and saving pass straight to the StoreFile functions,
 * while the state is put into words for the user here. An unreadable file fails Check for any
 * purpose, a foreign one only ahead of a save.
 */
#include "kv_wexel/platform/file_run_store.h"

#include "kv_wexel/platform/store_file.h"

namespace kvwexel {

namespace {

class FileRunStore final : public RunStore {
public:
    explicit FileRunStore(const std::string& path) : file_(path) {}

    std::string Place() const override { return file_.Path(); }

    Outcome Check(bool forSaving) const override {
        switch (file_.State()) {
            case StoreFileState::Unreadable:
                return Outcome::Fail("cannot read the settings file " + file_.Path());
            case StoreFileState::Foreign:
                // Loading from a foreign file is let through because Warning reports it; only a
                // save would replace the contents.
                if (!forSaving) return Outcome::Success();
                return Outcome::Fail(
                    file_.Path() +
                    " is not a settings file (a REGEDIT4 or version 5 registry export) and --save "
                    "would replace it; nothing was done. Move it away or give --settings another file");
            default:
                return Outcome::Success();
        }
    }

    std::string Warning() const override {
        if (file_.State() != StoreFileState::Foreign) return "";
        return file_.Path() +
               " is not a registry export (REGEDIT4 or version 5); the settings start from their defaults";
    }

    void Load(CompileSettings& settings) override { LoadSettingsFromFile(file_, settings); }

    Outcome Save(const CompileSettings& settings) override { return SaveSettingsToFile(file_, settings); }

private:
    StoreFile file_;
};

}  // namespace

std::unique_ptr<RunStore> OpenFileRunStore(const std::string& path) { return std::make_unique<FileRunStore>(path); }

}  // namespace kvwexel
