// What every fuzz target shares: a check that makes a broken property a
// finding, and a scratch folder for the targets that go through files.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// A property that does not hold ends the run: libFuzzer keeps the input.
inline void Check(bool condition) {
    if (!condition) std::abort();
}

// A folder of the target's own, removed when the process ends; in memory
// where there is a memory file system (no disk waits for a replaced file).
class ScratchFolder {
public:
    explicit ScratchFolder(const char* prefix) {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string(prefix) + ".XXXXXX")).string();
        Check(mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace fuzz
