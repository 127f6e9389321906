/*
 * Runs a built program on a case kept as files and compares what it leaves with the case's
 * expected files. RegisterCommandCases makes a CommandCaseTest for each case folder, and its body
 * calls RunCommandCase. That fills a scratch folder through PrepareTree, runs the program with an
 * environment derived from the test's own, and passes the outputs and the tree listing through
 * Normalised, so that paths, dates and times that vary between runs become fixed names before
 * ExpectMatchesFile sees them. The listing must be taken after the program ends and before TempDir
 * removes the folder.
 */
#include "command_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "expected_output.h"
#include "sys/process.h"
#include "test_support.h"
#include "test_support_platform.h"

namespace kvtest {

namespace {

namespace fs = std::filesystem;

// A missing file reads as no lines, which is what makes files such as cwd, env and only optional.
// Blank lines are dropped, so a case cannot pass an empty argument.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    if (!fs::exists(path)) return lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains from is not
    // replaced again. from must not be empty, or the loop would not end.
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

void SetVariable(std::vector<std::string>& environment, const std::string& entry) {
    std::string name = entry.substr(0, entry.find('='));
    // The "=" belongs to the comparison: setting PATH must not remove a variable whose name merely
    // begins with PATH.
    std::erase_if(environment, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
    // "XDG_CONFIG_HOME=" is just one character longer than its name, so the old entry is removed
    // and none is added.
    if (entry.size() > name.size() + 1) environment.push_back(entry);
}

std::vector<std::string> CaseEnvironment(const std::vector<std::string>& additions, const std::string& dir) {
    std::vector<std::string> environment = sys::CurrentEnvironment();
    for (std::string entry :
         {"PATH=<DIR>/bin", "HOME=<DIR>/home", "KV_STANDIN_LOG=<DIR>/standin.log", "XDG_CONFIG_HOME="}) {
        SetVariable(environment, ReplaceAll(entry, "<DIR>", dir));
    }
    // The case's lines come last, so they override the defaults above.
    for (const std::string& line : additions) SetVariable(environment, ReplaceAll(line, "<DIR>", dir));
    return environment;
}

// Line ends are escaped so that each text file stays on one line of the listing, which is sorted
// by lines.
std::string Escaped(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        if (c == '\n') text += "\\n";
        else if (c == '\r') text += "\\r";
        else if (c == '\a') text += "\\a";
        else text += c;
    }
    return text;
}

bool IsBinary(const std::string& bytes) { return bytes.find('\0') != std::string::npos; }

// One line per entry below the folder, in path order: "name/" for a folder,
// "name = content" for a text file; programs and binary files by size only.
std::string TreeListing(const fs::path& root, const std::set<std::string>& programs) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            lines.push_back(relative + "/");
            continue;
        }
        std::string bytes = ReadFile(entry.path());
        // Checked before the content, so that the expected listing does not depend on the size of
        // a built program. relative must equal the target as the copies file spells it.
        if (programs.count(relative)) lines.push_back(relative + " = (program)");
        else if (IsBinary(bytes)) lines.push_back(relative + " = (binary, " + std::to_string(bytes.size()) + " bytes)");
        else lines.push_back(relative + " = " + Escaped(bytes));
    }
    // The iterator gives entries in no fixed order; the comparison needs one.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Replaces every piece of text of the shape ('#' for a digit, other
// characters as they are) by the name.
std::string ReplaceShape(const std::string& text, std::string_view shape, const std::string& name) {
    // The whole shape has to fit: "##:##:##.##" matches "12:34:56.78", and the caller then skips
    // all 11 characters.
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

std::string Normalised(std::string text, const std::string& dir, const std::string& programFolder) {
    // Windows paths as the setup script hands them to filescan.
    if (dir.find('\\') != std::string::npos) text = ReplaceAll(text, ReplaceAll(dir, "\\", "\\\\"), "<DIR doubled>");
    text = ReplaceAll(text, dir, "<DIR>");
    text = ReplaceAll(text, programFolder + "/", "<BIN>/");
    // Both separators end as "<BIN>/", so one expected text can serve either kind of path.
    text = ReplaceAll(text, programFolder + "\\", "<BIN>/");
    text = ReplaceShape(text, "####-##-##", "<DATE>");
    return ReplaceShape(text, "##:##:##.##", "<TIME>");
}

// Puts the case's files and copies below the scratch folder; returns the
// programs among them.
std::set<std::string> PrepareTree(const fs::path& caseFolder, const fs::path& work) {
    const std::string dir = work.string();
    if (fs::exists(caseFolder / "tree")) fs::copy(caseFolder / "tree", work, fs::copy_options::recursive);
    // Done before the copies are made, so files named in copies arrive byte for byte, with any
    // <DIR> in them left alone.
    for (const auto& entry : fs::recursive_directory_iterator(work)) {
        if (!entry.is_regular_file()) continue;
        std::string bytes = ReadFile(entry.path());
        if (!IsBinary(bytes)) WriteFile(entry.path(), ReplaceAll(bytes, "<DIR>", dir));
    }
    std::set<std::string> programs;
    for (const std::string& line : ReadLines(caseFolder / "copies")) {
        // In "bin/a <- bin:palgen" the arrow is found at 5 and the source starts at 9, after its
        // four characters.
        size_t arrow = line.find(" <- ");
        if (arrow == std::string::npos) throw std::runtime_error("bad copies line: " + line);
        std::string target = ReplaceAll(line.substr(0, arrow), "<DIR>", dir), source = line.substr(arrow + 4);
        fs::create_directories((work / target).parent_path());
        if (source.rfind("bin:", 0) == 0) {
            fs::copy_file(ToolPath(source.substr(4)), work / target, fs::copy_options::overwrite_existing);
            programs.insert(target);
        } else {
            fs::copy(fs::path(KV_SOURCE_DIR) / source, work / target,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    return programs;
}

// The expected file of this system: NAME.expected.windows on Windows where
// there is one, else NAME.expected.
fs::path ExpectedFile(const fs::path& caseFolder, const std::string& name) {
    const fs::path own = caseFolder / (name + ".expected." + kSystemName);
    return fs::exists(own) ? own : caseFolder / (name + ".expected");
}

}  // namespace

std::vector<std::string> CaseNames(const fs::path& casesFolder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(casesFolder)) {
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void RunCommandCase(const fs::path& caseFolder, const std::string& program) {
    TempDir scratch;
    const fs::path work = scratch.path() / "work";
    const std::string dir = work.string();
    // home and bin exist in each case, so they show up in the tree listing even when the case puts
    // nothing there.
    fs::create_directories(work / "home");
    fs::create_directories(work / "bin");
    std::set<std::string> programs = PrepareTree(caseFolder, work);
    std::vector<std::string> args = ReadLines(caseFolder / "command");
    // Replaced after the split into lines, so a scratch path with spaces remains part of one
    // argument.
    for (std::string& a : args) a = ReplaceAll(a, "<DIR>", dir);
    std::vector<std::string> cwd = ReadLines(caseFolder / "cwd");
    const fs::path folder = cwd.empty() ? work : work / cwd.front();
    fs::create_directories(folder);

    const std::string programPath = ToolPath(program);
    const std::string programFolder = fs::path(programPath).parent_path().string();
    Outputs outputs =
        RunSeparately(programPath, args, CaseEnvironment(ReadLines(caseFolder / "env"), dir), folder, scratch.path());
    // A Windows program's console lines end in CR LF; the cases keep LF.
    outputs.out = WithLfLineEnds(outputs.out);
    outputs.err = WithLfLineEnds(outputs.err);

    std::set<std::string> unchecked;
    for (const std::string& line : ReadLines(caseFolder / "unchecked"))
        unchecked.insert(line.substr(0, line.find(':')));
    if (!unchecked.count("stdout")) {
        ExpectMatchesFile(ExpectedFile(caseFolder, "stdout"), Normalised(outputs.out, dir, programFolder));
    }
    if (!unchecked.count("stderr")) {
        ExpectMatchesFile(ExpectedFile(caseFolder, "stderr"), Normalised(outputs.err, dir, programFolder));
    }
    ExpectMatchesFile(ExpectedFile(caseFolder, "status"), std::to_string(outputs.status) + "\n");
    // The tree is compared only where its expected file exists. KV_UPDATE_EXPECTED=1 does not
    // create the first one, but it fills an empty one put there by hand.
    if (fs::exists(ExpectedFile(caseFolder, "tree"))) {
        ExpectMatchesFile(ExpectedFile(caseFolder, "tree"),
                          Normalised(TreeListing(work, programs), dir, programFolder));
    }
}

namespace {

class CommandCaseTest : public ::testing::Test {
public:
    CommandCaseTest(fs::path caseFolder, std::string program)
        : caseFolder_(std::move(caseFolder)), program_(std::move(program)) {}
    void TestBody() override {
        // The "(no cases)" name from RegisterCommandCases leads to a folder that does not exist,
        // and fails here.
        ASSERT_TRUE(fs::is_directory(caseFolder_)) << "no cases in " << caseFolder_.parent_path();
        for (const std::string& only : ReadLines(caseFolder_ / "only")) {
            const std::size_t colon = only.find(':');
            // The first line naming another system skips the test, so two lines for two systems
            // would skip it on both.
            if (only.substr(0, colon) != kSystemName) GTEST_SKIP() << "only on " << only;
        }
        RunCommandCase(caseFolder_, program_);
    }

private:
    fs::path caseFolder_;
    std::string program_;
};

// A test name of letters, digits and '_' only.
std::string TestNameOf(std::string caseName) {
    for (char& c : caseName) {
        // The cast matters because isalnum is undefined for negative char values. "a-b" and "a_b"
        // both become "a_b", so case names should differ in more than punctuation.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return caseName;
}

}  // namespace

bool RegisterCommandCases(const char* suite, const fs::path& casesFolder, const std::string& program) {
    std::vector<std::string> names = CaseNames(casesFolder);
    if (names.empty()) names.push_back("(no cases)");  // its test fails: the folder is missing
    for (const std::string& name : names) {
        // The factory below copies caseFolder and program, because gtest calls it when the test
        // runs, long after these locals are gone.
        fs::path caseFolder = casesFolder / name;
        ::testing::RegisterTest(suite, TestNameOf(name).c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [=]() -> ::testing::Test* { return new CommandCaseTest(caseFolder, program); });
    }
    // The value lets a namespace-scope variable be initialised with this call, before main starts.
    return true;
}

}  // namespace kvtest
