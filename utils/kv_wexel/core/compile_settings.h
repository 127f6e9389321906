// The front end's one record of folders, map file, texture folder, tool
// folder, compile type and every option of the three compile stages.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kvwexel {

enum CompileType : std::int32_t {
    FullArghRad = 0,
    FullQrad3 = 1,
    FastArghRad = 2,
    FastQrad3 = 3,
    RelightArghRad = 4,
    RelightQrad3 = 5,
    EntitiesOnly = 6,
    LeakTest = 7,
};

// Booleans are 32-bit integers where any non-zero value means true: a stored
// 5 stays 5 for the fields that are loaded unchanged.
struct CompileSettings {
    std::string ToolDir;
    std::string GameDir;
    std::string ModDir;
    std::string MapsDir;
    std::string MapFile;
    std::string MapFolder;

    std::int32_t nCompileType = FullArghRad;
    std::int32_t nCompileThreads = 4;
    std::int32_t bVerbose = 0;
    std::int32_t bVerboseLogged = 0;

    std::int32_t nSurfaceChop = 256;
    std::int32_t bOldBounds = 0;
    std::int32_t bVerboseEnts = 0;
    std::int32_t bVerboseBrushes = 0;
    std::int32_t bNoWeld = 0;
    std::int32_t bNoCSG = 0;
    std::int32_t bNoShare = 0;
    std::int32_t bNotJunc = 0;
    std::int32_t bNoWater = 0;
    std::int32_t bNoOpt = 0;
    std::int32_t bNoPrune = 0;
    std::int32_t bNoMerge = 0;
    std::int32_t bNoSubdiv = 0;
    std::int32_t bNoDetail = 0;
    std::int32_t bFullDetail = 0;
    std::int32_t bNoHints = 0;
    std::int32_t bQBSP_GLView = 0;

    std::int32_t bVisNoSort = 0;

    std::int32_t nRadBounces = 1;
    std::int32_t nRadChop = 128;
    float fRadScale = 1.0f;
    float fRadSurfScale = 1.0f;
    float fRadEntScale = 1.0f;
    float fRadAmbient = 0.0f;
    float fRadMaxlight = 0.0f;
    std::int32_t bRadExtra = 0;
    std::int32_t bRadNoPVS = 0;
    std::int32_t bRadDumpPatches = 0;
    std::int32_t bRadGLView = 0;
    std::int32_t bBuggedColors = 0;
    std::int32_t nRadChopSky = 0;
    std::int32_t nRadChopWarp = 0;
    std::int32_t nRadChopLight = 0;
    std::int32_t nRadChopCurve = 0;
    std::int32_t nRadAmbientAbs = 0;
    std::int32_t nRadMaxlightAbs = 0;
    float fRadRadmin = 0.0f;
    std::int32_t bRadNoColor = 0;
    std::int32_t bRadNoColorU = 0;
    std::int32_t bRadNoMinlimit = 0;
    std::int32_t bRadNoBModLight = 0;
    std::int32_t bRadNoStopBleed = 0;
    std::int32_t bRadNoCurve = 0;
    std::int32_t bRadNoSplotchFix = 0;
    std::int32_t bRadOnlyBounce = 0;
};

// The longest texts the record holds for these fields.
constexpr std::size_t kMaxToolDirLength = 259;
constexpr std::size_t kMaxMapPathLength = 1023;

struct StageFlags {
    const char* modeLabel = "";
    bool bUseArghRad = false;
    bool bFastVis = false;
    bool bOnlyEnts = false;
    bool bSkipVis = false;
    bool bSkipRad = false;
};

// The flags of a compile type; values outside 0..7 give the empty row.
StageFlags StageFlagsOf(std::int32_t compileType);

// The patch size a compile type implies: 1024 for the fast types, else 128.
std::int32_t RadChopFor(std::int32_t compileType);

// Sets the compile type as a click on its radio button does, which also
// resets nRadChop by RadChopFor.
void SetCompileType(CompileSettings& settings, std::int32_t compileType);

// How a field is kept in the settings store and read back from it.
enum class ValueKind {
    String,  // a path
    Dword,   // a number taken unchanged
    Flag,    // a boolean normalised to 0 or 1 when loaded
    Float,   // 4 bytes, the single-precision bit pattern
};

struct SettingField {
    const char* name;
    ValueKind kind;
    std::string CompileSettings::*text = nullptr;     // String
    std::int32_t CompileSettings::*number = nullptr;  // Dword and Flag
    float CompileSettings::*decimal = nullptr;        // Float
};

constexpr std::size_t kPersistedValueCount = 52;

// The persisted values in the order they are written and read.
const std::array<SettingField, kPersistedValueCount>& PersistedFields();

// Every field of the record by name, the persisted ones in store order, then
// ToolDir, MapFile and MapFolder (as String fields). Nothing when the name is
// unknown. A name spelled exactly wins; else ASCII letter case is ignored, as
// the registry does with its value names.
const SettingField* FindField(const std::string& name);

}  // namespace kvwexel
