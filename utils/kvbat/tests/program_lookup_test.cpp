/*
 * Tests FindProgram against real files in a fresh temporary tree whose folders are work (the
 * current folder), tools and more. Each test creates files, joins folders into a search path
 * separated by ';' and compares the program found by its path below the temporary folder. Together
 * they fix the order of candidates inside one folder, the order of the folders, and the rule that
 * a word with a separator never uses the search path.
 */
#include "kvbat/program_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_support.h"

namespace kvbat {
namespace {

void MakeProgram(const std::string& path, bool executable) {
    kvtest::WriteFile(path, "#!/bin/sh\n");
    chmod(path.c_str(), executable ? 0755 : 0644);
}

class ProgramLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "work" / "files");
        std::filesystem::create_directories(dir.path() / "tools");
        std::filesystem::create_directories(dir.path() / "more");
    }
    // Cuts the temporary folder off the result, so expectations read like "/tools/qbsp3". A
    // missing folder is asked about first, as it is reported apart from a program that is not
    // found.
    std::string Found(std::string_view word, std::string_view path) {
        ProgramLookup lookup = FindProgram(word, work(), path);
        if (lookup.folderMissing) return "folder missing";
        return lookup.program ? lookup.program->nativePath.substr(dir.path().string().size()) : "not found";
    }
    std::string work() const { return dir / "work"; }
    std::string PathOf(std::initializer_list<std::string> folders) {
        std::string text;
        for (const std::string& f : folders) text += (text.empty() ? "" : ";") + (dir / f);
        return text;
    }
    kvtest::TempDir dir;
};

TEST_F(ProgramLookupTest, BareLinuxProgramComesBeforeWindowsNamesInEachFolder) {
    MakeProgram(dir / "tools/QBSP3.EXE", false);
    MakeProgram(dir / "tools/qbsp3", true);
    MakeProgram(dir / "tools/palgen", false);  // not executable: not a program
    MakeProgram(dir / "tools/Palgen.Com", false);
    MakeProgram(dir / "tools/kvdata.bat", false);
    MakeProgram(dir / "tools/kvdata.cmd", false);
    std::string path = PathOf({"tools"});
    EXPECT_EQ(Found("qbsp3", path), "/tools/qbsp3");
    EXPECT_EQ(Found("QBSP3.exe", path), "/tools/QBSP3.EXE");
    // The palgen file without the execute bit is passed over, and the .com file matches in any
    // letter case.
    EXPECT_EQ(Found("PALGEN", path), "/tools/Palgen.Com");
    EXPECT_EQ(Found("kvdata", path), "/tools/kvdata.bat");
    EXPECT_EQ(Found("qrad3", path), "not found");
    EXPECT_EQ(FindProgram("QBSP3.exe", work(), path).program->kind, ProgramKind::Windows);
    EXPECT_EQ(FindProgram("kvdata", work(), path).program->kind, ProgramKind::Batch);
}

TEST_F(ProgramLookupTest, CurrentFolderFirstThenPathInOrder) {
    MakeProgram(dir / "more/qvis3", true);
    MakeProgram(dir / "tools/qvis3.exe", false);
    // Folder order outweighs the kind of name: the .exe in tools wins over the bare program in
    // more because tools is listed first.
    EXPECT_EQ(Found("qvis3", PathOf({"tools", "more"})), "/tools/qvis3.exe");
    EXPECT_EQ(Found("qvis3", PathOf({"more", "tools"})), "/more/qvis3");
    // Empty entries and quotes around a folder do no harm.
    EXPECT_EQ(Found("qvis3", ";;\"" + (dir / "more") + "\";"), "/more/qvis3");
    // Made last, since a program in the current folder would win in the checks above.
    MakeProgram(dir / "work/qvis3.cmd", false);
    EXPECT_EQ(Found("qvis3", PathOf({"more"})), "/work/qvis3.cmd");
}

TEST_F(ProgramLookupTest, WordWithSeparatorIsRelativeToTheCurrentFolderOnly) {
    MakeProgram(dir / "work/files/FileScan.exe", false);
    MakeProgram(dir / "tools/filescan", true);
    EXPECT_EQ(Found("files\\filescan", PathOf({"tools"})), "/work/files/FileScan.exe");
    EXPECT_EQ(Found("files/FILESCAN.EXE", ""), "/work/files/FileScan.exe");
    // The program in tools is no fallback once the word names a folder.
    EXPECT_EQ(Found("nowhere\\filescan", PathOf({"tools"})), "folder missing");
    EXPECT_EQ(Found("files\\qbsp3", PathOf({"tools"})), "not found");
    EXPECT_EQ(Found((dir / "tools") + "\\filescan", ""), "/tools/filescan");
}

}  // namespace
}  // namespace kvbat
