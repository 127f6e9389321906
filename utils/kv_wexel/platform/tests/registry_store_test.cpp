// The registry store, in a key of the test's own below HKEY_CURRENT_USER:
// all 52 values with their kinds, the round trip, and values of another
// kind or size, which count as absent.
#include "kv_wexel/platform/registry_store.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "kv_wexel/core/setting_values.h"
#include "kv_wexel/platform/run_store.h"
#include "stored_settings.h"
#include "sys/win32_text.h"

namespace kvwexel {
namespace {

// One value as the registry holds it, its type code and raw data, so that a test compares what was
// stored and not what the store makes of it when reading.
struct RawValue {
    DWORD kind = REG_NONE;
    std::vector<BYTE> bytes;
};

class RegistryStoreTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so the next test starts without the key. The result is
    // ignored because a test may have left no key to delete.
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, sys::Widen(subKey_).c_str()); }

    // Every value of the key, by name.
    std::map<std::string, RawValue> RawValues() const {
        std::map<std::string, RawValue> values;
        HKEY key = nullptr;
        // A missing key gives an empty map, just like a key that holds no values.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, sys::Widen(subKey_).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return values;
        }
        // Values are fetched by index until a call does not succeed, normally because no more are
        // left. A name over 255 characters or data over 4096 bytes would end the loop as well, so
        // the tests' values must stay below that.
        for (DWORD index = 0;; ++index) {
            wchar_t name[256];
            // Both lengths go in as the room in the buffer and come back as the length used, so
            // they are set afresh on each turn.
            DWORD nameLength = 256;
            RawValue value;
            value.bytes.resize(4096);
            DWORD size = static_cast<DWORD>(value.bytes.size());
            if (RegEnumValueW(key, index, name, &nameLength, nullptr, &value.kind, value.bytes.data(), &size) !=
                ERROR_SUCCESS) {
                break;
            }
            // Cut to the stored size, so that a DWORD compares as 4 bytes and not as 4096.
            value.bytes.resize(size);
            values[sys::Narrow(std::wstring(name, nameLength))] = value;
        }
        RegCloseKey(key);
        return values;
    }

    // Goes past the store straight to the registry, so a test can plant kinds and sizes the store
    // itself does not write. The key is created on the first call and opened on later ones, so the
    // values of several calls gather in it. A failed ASSERT_EQ leaves this helper only, not the
    // calling test.
    void PutRaw(const std::string& name, DWORD kind, const std::vector<BYTE>& bytes) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, sys::Widen(subKey_).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, sys::Widen(name).c_str(), 0, kind, bytes.data(), static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }

    // Each character becomes its own byte and a zero, which is little-endian UTF-16 as long as the
    // text is ASCII. "8" with its terminator gives 0x38, 0, 0, 0.
    static std::vector<BYTE> Utf16Bytes(const std::string& ascii, bool terminated) {
        std::vector<BYTE> bytes;
        for (char c : ascii) bytes.insert(bytes.end(), {static_cast<BYTE>(c), 0});
        if (terminated) bytes.insert(bytes.end(), {0, 0});
        return bytes;
    }

    // The process id keeps two test runs at the same time out of each other's key. This must stay
    // declared before store_, which is built from it: members are initialized in the order of
    // their declaration.
    const std::string subKey_ = "Software\\Korvane Community\\KVWexel tests " + std::to_string(GetCurrentProcessId());
    RegistryStore store_{subKey_};
};

TEST_F(RegistryStoreTest, AllValuesAreWrittenWithTheirKindsAndReadBack) {
    // Paths are strings, floats 4 bytes of binary, every other value a DWORD.
    const std::set<std::string> strings = {"GameDir", "ModDir", "MapsDir"};
    const std::set<std::string> floats = {"fRadScale",   "fRadSurfScale", "fRadEntScale",
                                          "fRadAmbient", "fRadMaxlight",  "fRadRadmin"};
    SaveSettings(store_, SampleSettings());
    std::map<std::string, RawValue> values = RawValues();
    // The sample sets only ten fields, so the full count shows that fields at their default are
    // written too.
    EXPECT_EQ(values.size(), 52u);
    for (const auto& [name, value] : values) {
        const DWORD kind = strings.count(name) ? REG_SZ : floats.count(name) ? REG_BINARY : REG_DWORD;
        EXPECT_EQ(value.kind, kind) << name;
    }
    EXPECT_EQ(values["GameDir"].bytes, Utf16Bytes("C:\\Korvane\\data", true));
    EXPECT_EQ(values["nCompileThreads"].bytes, (std::vector<BYTE>{12, 0, 0, 0}));
    // -1 in two's complement has all 32 bits set.
    EXPECT_EQ(values["nRadBounces"].bytes, (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(values["bNoWeld"].bytes, (std::vector<BYTE>{1, 0, 0, 0}));
    // 0.5f has the bit pattern 0x3F000000, stored low byte first; 0.25f below is 0x3E800000.
    EXPECT_EQ(values["fRadScale"].bytes, (std::vector<BYTE>{0x00, 0x00, 0x00, 0x3F}));
    EXPECT_EQ(values["fRadAmbient"].bytes, (std::vector<BYTE>{0x00, 0x00, 0x80, 0x3E}));

    // Every value with one of its own comes back as it went in.
    const CompileSettings saved = DistinctSettings();
    // Written over the sample's values in the same key. As no field here has its default, one that
    // is not loaded stays at the default and shows up in the comparison.
    SaveSettings(store_, saved);
    CompileSettings loaded;
    LoadSettings(store_, loaded);
    ExpectSameStoredFields(loaded, saved);
}

TEST_F(RegistryStoreTest, FloatsAreTheirLittleEndianBitPattern) {
    ASSERT_TRUE(store_.WriteFloat("fRadScale", 1.0f));
    // 1.0f is 0x3F800000, so its low byte 0x00 comes first and 0x3F last.
    EXPECT_EQ(RawValues().at("fRadScale").bytes, (std::vector<BYTE>{0x00, 0x00, 0x80, 0x3F}));
}

TEST_F(RegistryStoreTest, ValuesOfAnotherKindOrSizeAreAbsent) {
    PutRaw("GameDir", REG_DWORD, {1, 0, 0, 0});
    // The bytes would do for a plain string; the kind alone rules it out.
    PutRaw("ModDir", REG_EXPAND_SZ, Utf16Bytes("C:\\mod", true));
    PutRaw("MapsDir", REG_SZ, Utf16Bytes("C:\\maps", false));  // no terminating zero: still a path
    // With its terminator this is 4 bytes, the size of a DWORD, so again only the kind can reject
    // it.
    PutRaw("nCompileThreads", REG_SZ, Utf16Bytes("8", true));
    PutRaw("nRadBounces", REG_BINARY, {9, 0, 0, 0});
    // The right kind, but 2 bytes instead of 4.
    PutRaw("nSurfaceChop", REG_DWORD, {9, 0});
    PutRaw("bNoWeld", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0});
    // 1.0 as an 8-byte double: the right kind for a float, but twice its size.
    PutRaw("fRadScale", REG_BINARY, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
    // The bits of 1.0f under the wrong kind; fRadMaxlight below has the same bytes as REG_BINARY
    // and is taken.
    PutRaw("fRadAmbient", REG_DWORD, {0, 0, 0x80, 0x3F});
    PutRaw("bVerbose", REG_DWORD, {5, 0, 0, 0});  // taken unchanged
    PutRaw("bNoCSG", REG_DWORD, {5, 0, 0, 0});    // a flag: 1
    PutRaw("fRadMaxlight", REG_BINARY, {0, 0, 0x80, 0x3F});

    const CompileSettings defaults;
    CompileSettings loaded;
    // The record starts out with the defaults and an absent value leaves its field alone, so the
    // rejected ones are compared with a fresh record.
    LoadSettings(store_, loaded);
    EXPECT_EQ(loaded.GameDir, defaults.GameDir);
    EXPECT_EQ(loaded.ModDir, defaults.ModDir);
    EXPECT_EQ(loaded.MapsDir, "C:\\maps");
    EXPECT_EQ(loaded.nCompileThreads, defaults.nCompileThreads);
    EXPECT_EQ(loaded.nRadBounces, defaults.nRadBounces);
    EXPECT_EQ(loaded.nSurfaceChop, defaults.nSurfaceChop);
    EXPECT_EQ(loaded.bNoWeld, defaults.bNoWeld);
    EXPECT_EQ(loaded.fRadScale, defaults.fRadScale);
    EXPECT_EQ(loaded.fRadAmbient, defaults.fRadAmbient);
    EXPECT_EQ(loaded.bVerbose, 5);
    EXPECT_EQ(loaded.bNoCSG, 1);
    EXPECT_EQ(loaded.fRadMaxlight, 1.0f);
}

// "--set ncompilethreads=8" saved over a value the user named
// "NCOMPILEthreads": one value, its stored spelling kept, as the registry
// matches value names in any letter case.
TEST_F(RegistryStoreTest, ASetInAnotherLetterCaseKeepsTheStoredSpelling) {
    PutRaw("NCOMPILEthreads", REG_DWORD, {2, 0, 0, 0});
    std::unique_ptr<RunStore> store = OpenRegistryRunStore(subKey_);
    CompileSettings settings;
    store->Load(settings);
    EXPECT_EQ(settings.nCompileThreads, 2);
    ASSERT_TRUE(ApplySetting(settings, "ncompilethreads=8"));
    ASSERT_TRUE(store->Save(settings));
    std::map<std::string, RawValue> values = RawValues();
    // 52 and not 53: the save wrote to the value already there and added no second spelling.
    EXPECT_EQ(values.size(), 52u);
    // Unlike the registry, the map tells letter cases apart, so this looks for the exact spelling.
    EXPECT_EQ(values.count("nCompileThreads"), 0u);
    EXPECT_EQ(values["NCOMPILEthreads"].bytes, (std::vector<BYTE>{8, 0, 0, 0}));
}

TEST_F(RegistryStoreTest, AMissingKeyAndAPathTooLongLoadNothing) {
    CompileSettings loaded;
    LoadSettings(store_, loaded);
    ExpectSameStoredFields(loaded, CompileSettings());

    // Writing 300 characters succeeds; it is the load that drops the path, and GameDir keeps the
    // empty default it was just checked to have.
    ASSERT_TRUE(store_.WriteString("GameDir", std::string(300, 'g')));
    LoadSettings(store_, loaded);
    EXPECT_EQ(loaded.GameDir, "");
}

TEST_F(RegistryStoreTest, TheRunStoreSavesAndLoadsTheWholeRecord) {
    std::unique_ptr<RunStore> store = OpenRegistryRunStore(subKey_);
    EXPECT_EQ(store->Place(), "HKEY_CURRENT_USER\\" + subKey_);
    ASSERT_TRUE(store->Save(DistinctSettings()));
    CompileSettings loaded;
    // A second store does the loading, so the values must come from the registry and not from the
    // memory of the first.
    OpenRegistryRunStore(subKey_)->Load(loaded);
    ExpectSameStoredFields(loaded, DistinctSettings());
}

// Not a case of the fixture: this store stands on the user's real key, so the test asks for its
// place and state and saves nothing.
TEST(RegistryRunStoreTest, WithoutASettingsFileTheRunUsesTheKey) {
    std::unique_ptr<RunStore> store = OpenRunStore(std::nullopt);
    EXPECT_EQ(store->Place(), "HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel");
    EXPECT_TRUE(store->Check(true));
    EXPECT_EQ(store->Warning(), "");
}

}  // namespace
}  // namespace kvwexel
