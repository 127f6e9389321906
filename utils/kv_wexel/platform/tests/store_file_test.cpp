// The settings file: its exact bytes, the round trip of every value, values
// of the wrong kind and foreign files.
#include "kv_wexel/platform/store_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "stored_settings.h"
#include "test_support.h"

namespace kvwexel {
namespace {

namespace fs = std::filesystem;

// The expected files are read from the source tree, whose root the build passes in as
// KV_SOURCE_DIR.
const fs::path kExpected = fs::path(KV_SOURCE_DIR) / "utils/kv_wexel/platform/tests/expected";

// The start of a valid export up to the key the store reads, so a value line put after it belongs
// to that key.
const std::string kHead = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel]\r\n";

TEST(StoreFileTest, SaveWritesTheRegistryExportByteForByte) {
    kvtest::TempDir dir;
    StoreFile store(dir / "deeper/still/KVWexel.reg");  // the folders are made on the way
    // Saves the whole record in one call; the second half of the test takes the path of single
    // writes and must end with the same bytes.
    ASSERT_TRUE(SaveSettingsToFile(store, SampleSettings()));
    EXPECT_EQ(kvtest::ReadFile(dir / "deeper/still/KVWexel.reg"), kvtest::ReadFile(kExpected / "saved.reg"));
    // Writing value by value gives the same file.
    StoreFile oneByOne(dir / "one.reg");
    SaveSettings(oneByOne, SampleSettings());
    EXPECT_EQ(kvtest::ReadFile(dir / "one.reg"), kvtest::ReadFile(kExpected / "saved.reg"));
}

TEST(StoreFileTest, EveryValueComesBackAsSaved) {
    kvtest::TempDir dir;
    const CompileSettings saved = DistinctSettings();
    StoreFile writer(dir / "KVWexel.reg");
    ASSERT_TRUE(SaveSettingsToFile(writer, saved));
    // A separate object reads the file, so nothing can come from what the writer still holds.
    StoreFile reader(dir / "KVWexel.reg");
    CompileSettings loaded;
    LoadSettings(reader, loaded);
    ExpectSameStoredFields(saved, loaded);

    // A second save over the first replaces its values in place.
    CompileSettings changed = saved;
    changed.GameDir = "D:\\games\\korvane\\data";
    changed.fRadScale = 2.0f;
    ASSERT_TRUE(SaveSettingsToFile(writer, changed));
    // Read back once for the whole record, as the programs load it.
    CompileSettings reloaded;
    // The reader has already loaded the first save, so this also shows that it picks up a file
    // changed since then by another object.
    LoadSettingsFromFile(reader, reloaded);
    ExpectSameStoredFields(changed, reloaded);
    std::string text = kvtest::ReadFile(dir / "KVWexel.reg");
    // The first and the last place of the name are the same, so it occurs once. Both searches
    // would also agree on a name that is absent, but the reload above has ruled that out.
    EXPECT_EQ(text.find("\"GameDir\""), text.rfind("\"GameDir\""));
}

TEST(StoreFileTest, ValuesOfAnotherKindOrSizeAreAbsent) {
    struct Case {
        const char* line;
        ValueKind readAs;
    };
    // Each line fails for one reason: another kind, broken quoting or text after the value, a
    // DWORD with nine digits, none or a wrong one, or a float with 3, 5 or 8 bytes, a comma at the
    // end or a byte of three digits. hex(4) is the registry's own number for a DWORD, yet only the
    // dword: form counts.
    const Case cases[] = {
        {"\"v\"=dword:00000001", ValueKind::String},
        {"\"v\"=hex:41,42", ValueKind::String},
        {"\"v\"=hex(2):41,00", ValueKind::String},
        {"\"v\"=\"bad \\escape\"", ValueKind::String},
        {"\"v\"=\"unterminated", ValueKind::String},
        {"\"v\"=\"x\" trailing", ValueKind::String},
        {"\"v\"=-", ValueKind::String},
        {"\"v\"=\"5\"", ValueKind::Dword},
        {"\"v\"=hex:05,00,00,00", ValueKind::Dword},
        {"\"v\"=hex(4):05,00,00,00", ValueKind::Dword},
        {"\"v\"=dword:123456789", ValueKind::Dword},
        {"\"v\"=dword:", ValueKind::Dword},
        {"\"v\"=dword:12x4", ValueKind::Dword},
        {"\"v\"=dword:0000803f", ValueKind::Float},
        {"\"v\"=hex:00,00,80", ValueKind::Float},
        {"\"v\"=hex:00,00,80,3f,00", ValueKind::Float},
        {"\"v\"=hex:00,00,00,00,00,00,f0,3f", ValueKind::Float},
        {"\"v\"=hex:00,00,80,3f,", ValueKind::Float},
        {"\"v\"=hex:000,00,80,3f", ValueKind::Float},
        {"\"v\"=\"1.0\"", ValueKind::Float},
    };
    kvtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The file is written anew for each case, so its line is the only value there.
        kvtest::WriteFile(dir / "s.reg", kHead + c.line + "\r\n");
        StoreFile store(dir / "s.reg");
        // Start values that no line holds, so a read that fails but still touches its output is
        // noticed.
        std::string text = "kept";
        std::int32_t number = 77;
        float decimal = 7.5f;
        // Only the reader for the case's kind is called; the other two outputs just keep their
        // start values.
        bool found = c.readAs == ValueKind::String  ? store.ReadString("v", text)
                     : c.readAs == ValueKind::Dword ? store.ReadDword("v", number)
                                                    : store.ReadFloat("v", decimal);
        EXPECT_FALSE(found);
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(number, 77);
        EXPECT_EQ(decimal, 7.5f);
    }
}

TEST(StoreFileTest, ReadsWhatTheRegistryEditorWrites) {
    kvtest::TempDir dir;
    // Differs from the store's own output in many ways: bare LF line ends, another key first with
    // a GameDir of its own, key and value names in lower case, capital hex digits, a DWORD of one
    // digit and a byte list continued on a second line.
    kvtest::WriteFile(dir / "s.reg",
                      "REGEDIT4\n\n"
                      "[HKEY_CURRENT_USER\\Software\\Other]\n\"GameDir\"=\"wrong key\"\n\n"
                      "[hkey_current_user\\software\\korvane community\\kvwexel]\n"
                      "\"gamedir\"=\"C:\\\\Games\\\\\\\"K\\\"\"\n"
                      "\"nCompileThreads\"=DWORD:FFFFFFFE\n"
                      "\"fRadScale\"=hex:00,00,\\\n  80,3f\n"
                      "\"bVerbose\"=dword:5\n"
                      "\"bVerbose\"=dword:6\n");
    StoreFile store(dir / "s.reg");
    EXPECT_EQ(store.State(), StoreFileState::Readable);
    std::string text;
    ASSERT_TRUE(store.ReadString("GameDir", text));
    EXPECT_EQ(text, "C:\\Games\\\"K\"");
    std::int32_t number = 0;
    ASSERT_TRUE(store.ReadDword("nCompileThreads", number));
    // FFFFFFFE is taken as a signed 32-bit number, hence -2.
    EXPECT_EQ(number, -2);
    ASSERT_TRUE(store.ReadDword("bVerbose", number));  // the last one wins, as on import
    EXPECT_EQ(number, 6);
    float decimal = 0;
    ASSERT_TRUE(store.ReadFloat("fRadScale", decimal));
    // The backslash at the line's end joins the two lines, and the indent is skipped: 00, 00, 80,
    // 3f is 0x3F800000, or 1.0f.
    EXPECT_EQ(decimal, 1.0f);
    EXPECT_FALSE(store.ReadString("ModDir", text));
}

// A value named in another letter case is the same value (as in the
// registry) and keeps its spelling.
TEST(StoreFileTest, SavingKeepsTheLinesOfOtherValuesAndKeysAndTheSpellingOfNames) {
    kvtest::TempDir dir;
    const std::string before =
        "REGEDIT4\r\n\r\n"
        "; written by hand\r\n"
        "[HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel]\r\n"
        "\"WindowPos\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\\r\n"
        "  18,19\r\n"
        "\"NCOMPILEthreads\"=dword:00000002\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
        "\"x\"=\"y\"\r\n";
    kvtest::WriteFile(dir / "s.reg", before);
    StoreFile store(dir / "s.reg");
    // Found under its other spelling, so only the number in that line changes.
    EXPECT_TRUE(store.WriteDword("nCompileThreads", 8));
    // GameDir is new here. It goes after the last value of its own key, before the blank line; at
    // the end of the file it would belong to the other key.
    EXPECT_TRUE(store.WriteString("GameDir", "D:\\g"));
    EXPECT_EQ(kvtest::ReadFile(dir / "s.reg"),
              "REGEDIT4\r\n\r\n"
              "; written by hand\r\n"
              "[HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel]\r\n"
              "\"WindowPos\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\\r\n"
              "  18,19\r\n"
              "\"NCOMPILEthreads\"=dword:00000008\r\n"
              "\"GameDir\"=\"D:\\\\g\"\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
              "\"x\"=\"y\"\r\n");
}

// Little-endian UTF-16 of an ASCII text, as the registry editor writes it.
std::string Utf16Le(std::string_view ascii) {
    std::string bytes;
    // The braces append both characters, the zero included; appending a C string would stop at the
    // zero.
    for (char c : ascii) bytes += {c, '\0'};
    return bytes;
}

TEST(StoreFileTest, VersionFiveExportsAreReadAndRewrittenInTheirOwnForm) {
    const std::string head =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel]\r\n"
        "\"GameDir\"=\"C:\\\\x\"\r\n"
        "\"Unknown\"=hex(2):25,00,00,00\r\n";
    // The key is the last one in the file, so the new value's line is simply added at the end.
    const std::string added = "\"nCompileThreads\"=dword:00000008\r\n";
    // One encoding of the same export: its name for the trace, and the whole file before and after
    // one write.
    struct Form {
        const char* what;
        std::string before;
        std::string after;
    };
    // The mark is put in front as raw bytes, outside Utf16Le, which would widen each of them to
    // two.
    const Form forms[] = {
        {"UTF-16LE with its mark", "\xFF\xFE" + Utf16Le(head), "\xFF\xFE" + Utf16Le(head + added)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + head, "\xEF\xBB\xBF" + head + added},
        {"UTF-8", head, head + added},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        kvtest::TempDir dir;
        kvtest::WriteFile(dir / "s.reg", form.before);
        StoreFile store(dir / "s.reg");
        EXPECT_EQ(store.State(), StoreFileState::Readable);
        std::string text;
        ASSERT_TRUE(store.ReadString("GameDir", text));
        EXPECT_EQ(text, "C:\\x");
        EXPECT_TRUE(store.WriteDword("nCompileThreads", 8));
        // The encoding, the mark or its absence, the version 5 header and the line of the unknown
        // value must all survive the write.
        EXPECT_EQ(kvtest::ReadFile(dir / "s.reg"), form.after);
    }
}

TEST(StoreFileTest, AFileThatIsNoExportReadsAsMissingAndIsNeverReplaced) {
    // The first has no export header at all. The second has a good one but ends in half a
    // surrogate pair, so it is not valid UTF-16; its length is given because the text begins with
    // a zero byte. The third decodes well, but its header is neither of the two known ones.
    const std::string foreigns[] = {
        "[settings]\nGameDir=/x\n",
        "\xFF\xFE" + Utf16Le("Windows Registry Editor Version 5.00\r\n") +
            std::string("\x00\xDC", 2),  // a lone surrogate
        "\xFF\xFE" + Utf16Le("REGEDIT5\r\n"),
    };
    for (const std::string& foreign : foreigns) {
        kvtest::TempDir dir;
        kvtest::WriteFile(dir / "s.reg", foreign);
        StoreFile store(dir / "s.reg");
        EXPECT_EQ(store.State(), StoreFileState::Foreign);
        CompileSettings loaded;
        LoadSettings(store, loaded);
        ExpectSameStoredFields(loaded, CompileSettings());
        // A single write and the save of a whole record are both refused; only the latter gives a
        // reason to show.
        EXPECT_FALSE(store.WriteDword("bVerbose", 1));
        Outcome saved = SaveSettingsToFile(store, CompileSettings());
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.Why(), "The settings were not saved: " + (dir / "s.reg") +
                                   " is not a settings file (a REGEDIT4 or version 5 registry export), so it is left "
                                   "as it is.\nMove that file away, or choose another settings file, and save again.");
        EXPECT_EQ(kvtest::ReadFile(dir / "s.reg"), foreign);
    }
}

TEST(StoreFileTest, MissingAndUnreadableFilesLoadTheDefaults) {
    kvtest::TempDir dir;
    StoreFile missing(dir / "none.reg");
    EXPECT_EQ(missing.State(), StoreFileState::Missing);
    // A folder under the file's name is there but cannot be read, which is a state apart from a
    // missing file.
    fs::create_directory(dir / "folder.reg");
    StoreFile folder(dir / "folder.reg");
    EXPECT_EQ(folder.State(), StoreFileState::Unreadable);
    // For loading the two states are alike: no value is found and each field keeps its default.
    for (StoreFile* store : {&missing, &folder}) {
        CompileSettings loaded;
        LoadSettings(*store, loaded);
        ExpectSameStoredFields(loaded, CompileSettings());
    }
    EXPECT_FALSE(folder.WriteDword("bVerbose", 1));
    EXPECT_FALSE(SaveSettingsToFile(folder, CompileSettings()));
    // Asking for the state and loading must not create the missing file.
    EXPECT_FALSE(fs::exists(dir / "none.reg"));
}

TEST(StoreFileTest, ATextWithALineBreakIsNotStored) {
    kvtest::TempDir dir;
    StoreFile store(dir / "s.reg");
    // Written as it is, this text would end the GameDir line and start a second one that reads as
    // nCompileType with the value 7. The write is refused as a whole, and not even an empty file
    // is made.
    EXPECT_FALSE(store.WriteString("GameDir", "C:\\a\r\n\"nCompileType\"=dword:00000007"));
    EXPECT_FALSE(fs::exists(dir / "s.reg"));
}

}  // namespace
}  // namespace kvwexel
