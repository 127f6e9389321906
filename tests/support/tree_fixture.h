// For tests of the tools that walk their working folder: scratch trees and
// the working folder set into them.
#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sys/fs.h"
#include "test_support.h"

namespace kvtest {

// The names of a listing in its order, folders marked with a trailing "/".
inline std::vector<std::string> EntryNames(const std::optional<std::vector<sys::FolderEntry>>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries.value()) names.push_back(e.name + (e.isFolder ? "/" : ""));
    return names;
}

// Sets the process's working folder for the lifetime of the object.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// Writes a file below root, making the folders on its way.
inline void PutFile(const std::filesystem::path& root, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((root / name).parent_path());
    WriteFile(root / name, bytes);
}

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// Skips a test whose set-up Windows cannot make (FIFOs, devices, links of
// /dev, names holding a backslash), with the reason.
#define KV_SKIP_ON_WINDOWS(reason) \
    if (kvtest::kOnWindows) GTEST_SKIP() << reason

// Makes a FIFO (a file a careless reader would block on), and the folders on
// its way. Windows has none: tests that need one skip there.
inline void Fifo(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
#ifdef _WIN32
    FAIL() << "Windows has no FIFOs: " << path;
#else
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
#endif
}

}  // namespace kvtest
