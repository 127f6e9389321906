/*
 * Describes the settings record as tables, so that code can list, find and format settings by name
 * without knowing the members. Each SettingField joins a name and a value kind to a pointer to the
 * member. PersistedFields hands out the stored ones, while FindField also searches the three that
 * belong to a single run. The rest derives stage flags and the rad chop from the compile type.
 */
#include "kv_wexel/core/compile_settings.h"

#include <span>
#include <string_view>

#include "sys/ascii_text.h"

namespace kvwexel {

namespace {

// The row number is the compile type, so moving a row changes what a stored nCompileType means.
// Type 3 gives "FAST" with fast vis and without arghrad. Labels repeat and cannot serve as keys.
constexpr std::array<StageFlags, 8> kStageTable = {{
    // label, arghrad, fast vis, only ents, skip vis, skip rad
    {"FULL", true, false, false, false, false},
    {"FULL", false, false, false, false, false},
    {"FAST", true, true, false, false, false},
    {"FAST", false, true, false, false, false},
    {"RELIGHT", true, false, true, true, false},
    {"RELIGHT", false, false, true, true, false},
    {"ENTS ONLY", false, false, true, true, true},
    {"LEAKTEST", false, false, false, true, true},
}};

using S = CompileSettings;

// Each of these helpers fills the one member pointer that fits the kind and leaves the others
// null, so readers must look at the kind before they follow a pointer.
constexpr SettingField Text(const char* name, std::string S::*field) {
    return {name, ValueKind::String, field, nullptr, nullptr};
}
constexpr SettingField Dword(const char* name, std::int32_t S::*field) {
    return {name, ValueKind::Dword, nullptr, field, nullptr};
}
// Uses the same member type as Dword; only the kind tells a flag from a number.
constexpr SettingField Flag(const char* name, std::int32_t S::*field) {
    return {name, ValueKind::Flag, nullptr, field, nullptr};
}
constexpr SettingField Decimal(const char* name, float S::*field) {
    return {name, ValueKind::Float, nullptr, nullptr, field};
}

// The order is the one in which the settings are listed. The count must equal
// kPersistedValueCount: a row too many does not compile, and one too few leaves an empty row that
// the loops would still read. The kind, not the name's first letter, decides how a value is
// treated: bVerbose is a Dword.
const std::array<SettingField, kPersistedValueCount> kPersisted = {{
    Text("GameDir", &S::GameDir),
    Text("ModDir", &S::ModDir),
    Text("MapsDir", &S::MapsDir),
    Dword("nCompileType", &S::nCompileType),
    Dword("nCompileThreads", &S::nCompileThreads),
    Dword("bVerbose", &S::bVerbose),
    Dword("bVerboseLogged", &S::bVerboseLogged),
    Dword("nSurfaceChop", &S::nSurfaceChop),
    Flag("bOldBounds", &S::bOldBounds),
    Flag("bVerboseEnts", &S::bVerboseEnts),
    Flag("bVerboseBrushes", &S::bVerboseBrushes),
    Flag("bNoWeld", &S::bNoWeld),
    Flag("bNoCSG", &S::bNoCSG),
    Flag("bNoShare", &S::bNoShare),
    Flag("bNotJunc", &S::bNotJunc),
    Flag("bNoWater", &S::bNoWater),
    Flag("bNoOpt", &S::bNoOpt),
    Flag("bNoPrune", &S::bNoPrune),
    Flag("bNoMerge", &S::bNoMerge),
    Flag("bNoSubdiv", &S::bNoSubdiv),
    Flag("bNoDetail", &S::bNoDetail),
    Flag("bFullDetail", &S::bFullDetail),
    Flag("bNoHints", &S::bNoHints),
    Flag("bQBSP_GLView", &S::bQBSP_GLView),
    Flag("bVisNoSort", &S::bVisNoSort),
    Dword("nRadBounces", &S::nRadBounces),
    Dword("nRadChop", &S::nRadChop),
    Decimal("fRadScale", &S::fRadScale),
    Decimal("fRadSurfScale", &S::fRadSurfScale),
    Decimal("fRadEntScale", &S::fRadEntScale),
    Decimal("fRadAmbient", &S::fRadAmbient),
    Decimal("fRadMaxlight", &S::fRadMaxlight),
    Flag("bRadExtra", &S::bRadExtra),
    Flag("bRadNoPVS", &S::bRadNoPVS),
    Flag("bRadDumpPatches", &S::bRadDumpPatches),
    Flag("bRadGLView", &S::bRadGLView),
    Flag("bBuggedColors", &S::bBuggedColors),
    Dword("nRadChopSky", &S::nRadChopSky),
    Dword("nRadChopWarp", &S::nRadChopWarp),
    Dword("nRadChopLight", &S::nRadChopLight),
    Dword("nRadChopCurve", &S::nRadChopCurve),
    Dword("nRadAmbientAbs", &S::nRadAmbientAbs),
    Dword("nRadMaxlightAbs", &S::nRadMaxlightAbs),
    Decimal("fRadRadmin", &S::fRadRadmin),
    Flag("bRadNoColor", &S::bRadNoColor),
    Flag("bRadNoColorU", &S::bRadNoColorU),
    Flag("bRadNoMinlimit", &S::bRadNoMinlimit),
    Flag("bRadNoBModLight", &S::bRadNoBModLight),
    Flag("bRadNoStopBleed", &S::bRadNoStopBleed),
    Flag("bRadNoCurve", &S::bRadNoCurve),
    Flag("bRadNoSplotchFix", &S::bRadNoSplotchFix),
    Flag("bRadOnlyBounce", &S::bRadOnlyBounce),
}};

// Left out of the listing but still found by name, which the MAPFILE and FOLDER targets rely on
// when they become assignments.
const std::array<SettingField, 3> kUnpersisted = {{
    Text("ToolDir", &S::ToolDir),
    Text("MapFile", &S::MapFile),
    Text("MapFolder", &S::MapFolder),
}};

}  // namespace

StageFlags StageFlagsOf(std::int32_t compileType) {
    // Any number can be in the record, so the range is tested while the value is still signed: -1
    // and 8 both get default flags instead of a read outside the table.
    if (compileType < 0 || compileType >= static_cast<std::int32_t>(kStageTable.size())) {
        return StageFlags{};
    }
    return kStageTable[static_cast<std::size_t>(compileType)];
}

std::int32_t RadChopFor(std::int32_t compileType) {
    // The two fast types get 1024. Everything else gets 128, numbers outside the table included.
    return compileType == FastArghRad || compileType == FastQrad3 ? 1024 : 128;
}

// Keeps the chop in step with the type and overwrites a chop chosen earlier. Writing nCompileType
// alone leaves nRadChop as it was.
void SetCompileType(CompileSettings& settings, std::int32_t compileType) {
    settings.nCompileType = compileType;
    settings.nRadChop = RadChopFor(compileType);
}

const std::array<SettingField, kPersistedValueCount>& PersistedFields() { return kPersisted; }

const SettingField* FindField(const std::string& name) {
    // Both tables are searched for the exact spelling before letter case is ignored, so an exact
    // name wins over one that differs only in case. "gamedir" fails here and is found as GameDir
    // in the last pass. The pointer returned leads into a static table and must not be freed; it
    // is null for an unknown name.
    for (const SettingField& field : kPersisted) {
        if (name == field.name) return &field;
    }
    for (const SettingField& field : kUnpersisted) {
        if (name == field.name) return &field;
    }
    // The registry finds its value names in any letter case.
    using Fields = std::span<const SettingField>;
    // The two arrays differ in size and therefore in type; as spans they can share one loop.
    for (Fields fields : {Fields(kPersisted), Fields(kUnpersisted)}) {
        for (const SettingField& field : fields) {
            if (sys::EqualsIgnoreCase(name, field.name)) return &field;
        }
    }
    return nullptr;
}

}  // namespace kvwexel
