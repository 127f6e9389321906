// Runs kvbat on every case folder below cases/ and compares what it printed,
// its exit status and (where the case keeps one) the folder tree it left.
//
// A case folder holds:
//   tree/            the working folder before the run (the script among it;
//                    <DIR> in .bat files is replaced)
//   args             kvbat's arguments, one a line (default: script.bat)
//   tools            where to put copies of kvbat_fake_tool, one path a line
//   env              NAME=VALUE lines added to kvbat's environment
//   stdout.expected, stderr.expected, status.expected, tree.expected (optional)
// In args, env and the outputs, <DIR> stands for the working folder. kvbat
// starts with PATH=<DIR>/bin unless env says otherwise. Dates and times
// print as <DATE> and <TIME>.
//
// KV_UPDATE_EXPECTED=1 rewrites the expected files from the actual run;
// review the difference before committing it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kCasesFolder = fs::path(KV_SOURCE_DIR) / "utils/kvbat/tests/cases";

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    if (!fs::exists(path)) return lines;
    std::istringstream in(kvtest::ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) text.replace(pos, from.size(), to);
    return text;
}

struct Outputs {
    std::string out;
    std::string err;
    int status = -1;
};

// Runs a program with its own environment and separate standard output and
// error, standard input from /dev/null.
Outputs RunSeparately(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const fs::path& folder, const fs::path& scratch) {
    std::string outPath = (scratch / "stdout").string(), errPath = (scratch / "stderr").string();
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outputs outputs;
    outputs.out = kvtest::ReadFile(outPath);
    outputs.err = kvtest::ReadFile(errPath);
    outputs.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outputs;
}

// The inherited environment with PATH replaced and the case's additions.
std::vector<std::string> CaseEnvironment(const std::vector<std::string>& additions, const std::string& dir) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        if (std::string_view(*e).rfind("PATH=", 0) != 0) environment.push_back(*e);
    }
    environment.push_back("PATH=" + dir + "/bin");
    for (const std::string& line : additions) {
        std::string entry = ReplaceAll(line, "<DIR>", dir);
        std::string name = entry.substr(0, entry.find('='));
        std::erase_if(environment, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        environment.push_back(entry);
    }
    return environment;
}

std::string Escaped(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        if (c == '\n') text += "\\n";
        else if (c == '\r') text += "\\r";
        else text += c;
    }
    return text;
}

// One line per entry below the folder, in path order: "name/" for a folder,
// "name = content" for a file (the fake tools only by name).
std::string TreeListing(const fs::path& root, const std::set<std::string>& tools) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) lines.push_back(relative + "/");
        else if (tools.count(relative)) lines.push_back(relative + " = (fake tool)");
        else lines.push_back(relative + " = " + Escaped(kvtest::ReadFile(entry.path())));
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Replaces every piece of text of the shape ('#' for a digit, other
// characters as they are) by the name.
std::string ReplaceShape(const std::string& text, std::string_view shape, const std::string& name) {
    auto fits = [&](size_t at) {
        if (at + shape.size() > text.size()) return false;
        for (size_t i = 0; i < shape.size(); ++i) {
            char c = text[at + i];
            if (shape[i] == '#' ? !(c >= '0' && c <= '9') : c != shape[i]) return false;
        }
        return true;
    };
    std::string result;
    for (size_t i = 0; i < text.size();) {
        if (fits(i)) {
            result += name;
            i += shape.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::string Normalised(std::string text, const std::string& dir) {
    text = ReplaceAll(text, dir, "<DIR>");
    text = ReplaceShape(text, "####-##-##", "<DATE>");
    return ReplaceShape(text, "##:##:##.##", "<TIME>");
}

void CheckOrUpdate(const fs::path& expectedFile, const std::string& actual) {
    if (const char* update = std::getenv("KV_UPDATE_EXPECTED"); update && std::string(update) == "1") {
        kvtest::WriteFile(expectedFile, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile << " is missing (KV_UPDATE_EXPECTED=1 writes it)";
    EXPECT_EQ(actual, kvtest::ReadFile(expectedFile)) << "differs from " << expectedFile;
}

void RunCase(const std::string& name) {
    const fs::path caseFolder = kCasesFolder / name;
    kvtest::TempDir scratch;
    const fs::path work = scratch.path() / "work";
    const std::string dir = work.string();
    fs::create_directories(work);
    if (fs::exists(caseFolder / "tree")) fs::copy(caseFolder / "tree", work, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(work)) {
        if (entry.path().extension() == ".bat") kvtest::WriteFile(entry.path(), ReplaceAll(kvtest::ReadFile(entry.path()), "<DIR>", dir));
    }
    std::set<std::string> tools;
    for (const std::string& tool : ReadLines(caseFolder / "tools")) {
        fs::create_directories((work / tool).parent_path());
        fs::copy_file(kvtest::ToolPath("kvbat_fake_tool"), work / tool, fs::copy_options::overwrite_existing);
        tools.insert(tool);
    }
    std::vector<std::string> args = ReadLines(caseFolder / "args");
    if (!fs::exists(caseFolder / "args")) args = {"script.bat"};
    for (std::string& a : args) a = ReplaceAll(a, "<DIR>", dir);

    Outputs outputs = RunSeparately(kvtest::ToolPath("kvbat"), args,
                                    CaseEnvironment(ReadLines(caseFolder / "env"), dir), work, scratch.path());

    CheckOrUpdate(caseFolder / "stdout.expected", Normalised(outputs.out, dir));
    CheckOrUpdate(caseFolder / "stderr.expected", Normalised(outputs.err, dir));
    CheckOrUpdate(caseFolder / "status.expected", std::to_string(outputs.status) + "\n");
    if (fs::exists(caseFolder / "tree.expected")) CheckOrUpdate(caseFolder / "tree.expected", Normalised(TreeListing(work, tools), dir));
}

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kCasesFolder)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One test over all the folders, so that a new case needs no rebuild.
TEST(ScriptCasesTest, EveryCaseMatchesItsExpectedFiles) {
    std::vector<std::string> names = CaseNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE("case " + name);
        RunCase(name);
    }
}

}  // namespace
