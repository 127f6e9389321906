#include "test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "test_support_platform.h"

namespace kvtest {

namespace {

constexpr const char* kRunVariable = "KV_TEST_RUN";

struct Run {
    std::string number;
    bool deathTestChild;
};

// The run's number: this process's id, or the one of the test process
// whose death-test child this is (on Windows a new process that runs the
// test again, and must find the same scratch folders).
const Run& ThisRun() {
    static const Run run = [] {
        std::optional<std::string> inherited = EnvironmentValue(kRunVariable);
        if (inherited) return Run{*inherited, true};
        std::string own = std::to_string(ProcessId());
        SetEnvironmentValue(kRunVariable, own);
        return Run{own, false};
    }();
    return run;
}

// A new name below the temporary folder, the same in a death-test child:
// the run, the test and the count of names in this test.
std::string UniqueTemporaryName(const std::string& kind) {
    static std::string lastTest;
    static int count = 0;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string testName = test ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    if (testName != lastTest) {
        lastTest = testName;
        count = 0;
    }
    // Digits only: some tools lower-case the paths they are given, and a dot
    // in a folder name would read as an extension.
    std::string name = "kvtest-" + ThisRun().number + "-" +
                       std::to_string(std::hash<std::string>{}(testName) % 1000000007) + "-" + kind +
                       std::to_string(count++);
    return (std::filesystem::temp_directory_path() / name).string();
}

}  // namespace

// A death-test child that runs the test again (Windows) finds the test's
// folders as the test process left them and replays the test's steps over
// them: a test with death tests must be able to do its steps twice.
TempDir::TempDir() {
    path_ = UniqueTemporaryName("dir");
    if (!ThisRun().deathTestChild) std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::FILE* ScratchStream() {
    const std::string path = UniqueTemporaryName("stream");
#ifdef _WIN32
    std::FILE* file = std::fopen(path.c_str(), "w+bD");  // D: removed when closed
#else
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    std::remove(path.c_str());
#endif
    if (!file) throw std::runtime_error("cannot make the scratch file " + path);
    return file;
}

std::string ReadBack(std::FILE* file) {
    std::fflush(file);
    std::string text(std::size_t(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    // Between reading and writing again the C library needs a seek: the
    // stream may be written on after this.
    std::fseek(file, 0, SEEK_END);
    return text;
}

bool FolderNamesIgnoreCase() {
    static const bool ignoresCase = [] {
        TempDir dir;
        WriteFile(dir.path() / "a", "");
        return std::filesystem::exists(dir.path() / "A");
    }();
    return ignoresCase;
}

std::string WithLfLineEnds(std::string text) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        text[kept++] = text[i];
    }
    text.resize(kept);
    return text;
}

}  // namespace kvtest
