// For tests of the tools that walk their working folder: scratch trees and
// the working folder set into them.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace kvtest {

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

// Makes a FIFO (a file a careless reader would block on), and the folders on
// its way.
inline void Fifo(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
}

}  // namespace kvtest
