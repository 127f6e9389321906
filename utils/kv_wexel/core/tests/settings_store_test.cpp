/*
 * Checks how the settings record is saved to and loaded from a store, with MemorySettingsStore in
 * place of a real one. Tests save a record, sometimes change the stored values directly to imitate
 * odd or damaged data, and load it into a fresh record. Many loops follow PersistedFields, the
 * table that gives each stored field's name, kind and member, so a field added there is covered by
 * them without new code.
 */
#include "kv_wexel/core/settings_store.h"

#include <gtest/gtest.h>

#include "kv_wexel/core/tests/memory_settings_store.h"

namespace kvwexel {
namespace {

using Bytes = MemorySettingsStore::Bytes;

// A record where every persisted field differs from its default and from
// every other field.
CompileSettings Distinct() {
    CompileSettings s;
    // Raised before each use, so the first field is numbered 3 and gets "C:\path3" if it is a
    // string.
    int next = 2;
    for (const SettingField& field : PersistedFields()) {
        ++next;
        switch (field.kind) {
            case ValueKind::String:
                s.*field.text = "C:\\path" + std::to_string(next);
                break;
            case ValueKind::Dword:
                // Negative, so the trip through the store's unsigned 32-bit form is tested as
                // well: number 6 gives -6000.
                s.*field.number = -next * 1000;
                break;
            case ValueKind::Flag:
                // Flags share the value 1, because loading turns other non-zero values of this
                // kind into 1.
                s.*field.number = 1;
                break;
            case ValueKind::Float:
                // Multiples of a quarter are exact in binary (number 3 gives 0.75), so the round
                // trip can be compared with plain equality.
                s.*field.decimal = 0.25f * float(next);
                break;
        }
    }
    return s;
}

TEST(SettingsStore, SavesAllValuesInStoreOrderWithTheirKinds) {
    MemorySettingsStore store;
    CompileSettings s;
    s.MapFile = "C:\\maps\\a.map";  // not persisted
    s.MapFolder = "C:\\maps";
    s.ToolDir = "C:\\KVtools";
    SaveSettings(store, s);
    // Written out by hand instead of taken from PersistedFields, so that a renamed, moved or
    // dropped field fails here. MapFolder and ToolDir are set above but must not appear either.
    const char* const order[] = {
        "GameDir",         "ModDir",       "MapsDir",          "nCompileType",  "nCompileThreads", "bVerbose",
        "bVerboseLogged",  "nSurfaceChop", "bOldBounds",       "bVerboseEnts",  "bVerboseBrushes", "bNoWeld",
        "bNoCSG",          "bNoShare",     "bNotJunc",         "bNoWater",      "bNoOpt",          "bNoPrune",
        "bNoMerge",        "bNoSubdiv",    "bNoDetail",        "bFullDetail",   "bNoHints",        "bQBSP_GLView",
        "bVisNoSort",      "nRadBounces",  "nRadChop",         "fRadScale",     "fRadSurfScale",   "fRadEntScale",
        "fRadAmbient",     "fRadMaxlight", "bRadExtra",        "bRadNoPVS",     "bRadDumpPatches", "bRadGLView",
        "bBuggedColors",   "nRadChopSky",  "nRadChopWarp",     "nRadChopLight", "nRadChopCurve",   "nRadAmbientAbs",
        "nRadMaxlightAbs", "fRadRadmin",   "bRadNoColor",      "bRadNoColorU",  "bRadNoMinlimit",  "bRadNoBModLight",
        "bRadNoStopBleed", "bRadNoCurve",  "bRadNoSplotchFix", "bRadOnlyBounce"};
    // Stops the test on a mismatch, as the at() calls below would throw for a missing name.
    ASSERT_EQ(store.writeOrder, std::vector<std::string>(std::begin(order), std::end(order)));
    // An empty string is written too, not skipped.
    EXPECT_EQ(store.values.at("GameDir"), MemorySettingsStore::Value(std::string()));
    EXPECT_EQ(store.values.at("nCompileThreads"), MemorySettingsStore::Value(std::uint32_t{4}));
    // A float is kept as its four bytes, lowest first: 1.0 is 0x3f800000 and so becomes 00 00 80
    // 3f.
    EXPECT_EQ(store.values.at("fRadScale"), MemorySettingsStore::Value(Bytes{0x00, 0x00, 0x80, 0x3f}));
    EXPECT_EQ(store.values.at("fRadAmbient"), MemorySettingsStore::Value(Bytes{0, 0, 0, 0}));
}

TEST(SettingsStore, RoundTripsEveryValue) {
    MemorySettingsStore store;
    CompileSettings saved = Distinct();
    // Shows that bVerbose is not reduced to 0 or 1 the way plain flags are.
    saved.bVerbose = 5;  // loaded unchanged
    SaveSettings(store, saved);
    CompileSettings loaded;
    LoadSettings(store, loaded);
    for (const SettingField& field : PersistedFields()) {
        switch (field.kind) {
            case ValueKind::String:
                EXPECT_EQ(loaded.*field.text, saved.*field.text) << field.name;
                break;
            case ValueKind::Dword:
            case ValueKind::Flag:
                EXPECT_EQ(loaded.*field.number, saved.*field.number) << field.name;
                break;
            case ValueKind::Float:
                EXPECT_EQ(loaded.*field.decimal, saved.*field.decimal) << field.name;
                break;
        }
    }
}

TEST(SettingsStore, AnEmptyStoreKeepsTheDefaults) {
    MemorySettingsStore store;
    CompileSettings loaded;
    LoadSettings(store, loaded);
    // Saving both records and comparing the stores covers each persisted field without needing a
    // comparison operator on CompileSettings.
    MemorySettingsStore a, b;
    SaveSettings(a, loaded);
    SaveSettings(b, CompileSettings{});
    EXPECT_EQ(a.values, b.values);
}

TEST(SettingsStore, LoadRules) {
    MemorySettingsStore store;
    SaveSettings(store, Distinct());
    // The same 5 goes into a plain flag and into bVerbose: the first must load as 1, the second as
    // 5.
    store.values["bNoWeld"] = std::uint32_t{5};
    store.values["bVerbose"] = std::uint32_t{5};
    // All bits set must come back as -1, since the number is read as signed.
    store.values["bVerboseLogged"] = std::uint32_t{0xffffffff};
    // Neither 200 threads nor type 9 is brought into a range on loading; whoever uses these values
    // has to cope with them.
    store.values["nCompileThreads"] = std::uint32_t{200};
    store.values["nCompileType"] = std::uint32_t{9};
    // The three lengths fix the limit for strings: 259 characters load, while 260 and 300 count as
    // absent.
    store.values["GameDir"] = std::string(300, 'g');
    store.values["ModDir"] = std::string(259, 'm');
    store.values["MapsDir"] = std::string(260, 'p');
    store.values.erase("fRadScale");

    CompileSettings loaded;
    // Filled beforehand to show that a string that is too long leaves the field alone instead of
    // clearing it.
    loaded.MapsDir = "kept";
    LoadSettings(store, loaded);
    EXPECT_EQ(loaded.bNoWeld, 1);
    EXPECT_EQ(loaded.bVerbose, 5);
    EXPECT_EQ(loaded.bVerboseLogged, -1);
    EXPECT_EQ(loaded.nCompileThreads, 200);
    EXPECT_EQ(loaded.nCompileType, 9);
    EXPECT_EQ(loaded.GameDir, "");
    EXPECT_EQ(loaded.ModDir, std::string(259, 'm'));
    EXPECT_EQ(loaded.MapsDir, "kept");
    EXPECT_EQ(loaded.fRadScale, 1.0f);
    // A removed fRadScale does not keep the next value from loading.
    EXPECT_EQ(loaded.fRadSurfScale, Distinct().fRadSurfScale);
}

TEST(SettingsStore, ValuesOfAnotherKindOrSizeCountAsAbsent) {
    MemorySettingsStore store;
    SaveSettings(store, Distinct());
    // Each entry below has a usable name but the wrong kind or size, so the field must keep what
    // it held before the load.
    store.values["GameDir"] = std::uint32_t{7};
    store.values["nRadBounces"] = std::string("3");
    // Four bytes, as large as a number, but stored as binary: the kind decides, not the size.
    store.values["bNoCSG"] = Bytes{1, 0, 0, 0};
    store.values["fRadScale"] = Bytes{0, 0, 0, 0, 0, 0, 0xf0, 0x3f};  // a double
    // These are the bits of 1.0f, yet held as a number instead of bytes, so they are not taken as
    // a float.
    store.values["fRadEntScale"] = std::uint32_t{0x3f800000};
    // One byte short of a float.
    store.values["fRadAmbient"] = Bytes{0, 0, 0x80};
    store.values["ModDir"] = std::string();  // empty: keeps the field

    CompileSettings loaded;
    loaded.ModDir = "kept";
    LoadSettings(store, loaded);
    const CompileSettings defaults;
    EXPECT_EQ(loaded.GameDir, defaults.GameDir);
    EXPECT_EQ(loaded.nRadBounces, defaults.nRadBounces);
    EXPECT_EQ(loaded.bNoCSG, defaults.bNoCSG);
    EXPECT_EQ(loaded.fRadScale, defaults.fRadScale);
    EXPECT_EQ(loaded.fRadEntScale, defaults.fRadEntScale);
    EXPECT_EQ(loaded.fRadAmbient, defaults.fRadAmbient);
    EXPECT_EQ(loaded.ModDir, "kept");
    // An untouched entry still loads, so the mismatches cost only their own fields.
    EXPECT_EQ(loaded.MapsDir, Distinct().MapsDir);
}

TEST(SettingsStore, FailedWritesAreIgnored) {
    MemorySettingsStore store;
    // Makes each write fail, so the store must end up empty and SaveSettings must still return
    // normally.
    for (const SettingField& field : PersistedFields()) store.failingNames.insert(field.name);
    SaveSettings(store, Distinct());
    EXPECT_TRUE(store.values.empty());

    // A value that cannot be written does not stop the values after it.
    MemorySettingsStore partly;
    // The refused names include the very first one, GameDir, which would leave nothing written if
    // saving stopped at a failure.
    partly.failingNames = {"GameDir", "fRadScale", "bNoWater"};
    SaveSettings(partly, Distinct());
    std::vector<std::string> expected;
    for (const SettingField& field : PersistedFields()) {
        if (!partly.failingNames.count(field.name)) expected.push_back(field.name);
    }
    // Compares the order as well: the remaining names must follow one another just as in
    // PersistedFields.
    EXPECT_EQ(partly.writeOrder, expected);
}

}  // namespace
}  // namespace kvwexel
