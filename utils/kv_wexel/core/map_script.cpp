/*
 * Turns one settings record into the text of a batch script by appending line after line to a
 * string; no file is touched. BuildMapCompileScript first refuses paths it cannot use, then looks
 * up the flags of the compile type once and hands them to the builders of the single lines. The
 * order of the pieces matters, because the script runs from top to bottom and the copy takes the
 * .bsp the tools have worked on. Each option ends in a blank, so the pieces join in any
 * combination, with the map file last on each tool line.
 */
#include "kv_wexel/core/map_script.h"

#include "kv_wexel/core/script_text.h"
#include "kv_wexel/core/script_words.h"
#include "sys/path_text.h"

namespace kvwexel {

namespace {

const char* const kBannerRule = "echo //=========================================\r\n";

// The path helpers further down rely on this check: one cuts at the last separator, the other at
// the last dot.
Outcome CheckCompilablePath(const std::string& mapFile) {
    if (sys::LastSeparator(mapFile, sys::SystemPathRule()) == std::string::npos ||
        mapFile.find('.') == std::string::npos) {
        return Outcome::Fail("The map file " + mapFile +
                             " needs a folder and an extension:\nplease choose a .map file.");
    }
    return Outcome::Success();
}

// "-v " or "-l ", as every tool line ends its options.
std::string VerbosityOptions(const CompileSettings& s) {
    // The logged form wins when both fields are set, so a tool line gets at most one of the two
    // options.
    if (s.bVerboseLogged) return "-l ";
    if (s.bVerbose) return "-v ";
    return "";
}

// An unset ModDir gives no option at all; a bare -moddir would stand directly before the map file.
std::string ModDirOption(const CompileSettings& s) {
    return s.ModDir.empty() ? "" : "-moddir " + CommandWord(s.ModDir) + " ";
}

std::string Header(const CompileSettings& s, const StageFlags& flags) {
    std::string text = "@echo off\r\necho .\r\necho .\r\necho .\r\n";
    text += kBannerRule;
    text += "echo //  NEW " + std::string(flags.modeLabel) + " COMPILE: " + EchoText(s.MapFile) + "\r\n";
    text += kBannerRule;
    // The start is saved in variables because the footer prints it after the tools have run. The
    // percent signs stay single here, as these names are meant to be expanded, unlike those in
    // paths.
    text += "set STARTDATE=%DATE%\r\nset STARTTIME=%TIME%\r\n";
    // This replaces the script's search path rather than adding to it. The tool lines use bare
    // names such as qbsp3, while mkdir, copy and pause are built into the interpreter and need no
    // search path.
    text += PathLine(s.ToolDir);
    text += SetLine("SET", "GAMEDIR", s.GameDir);
    return text;
}

std::string BspBuildOptions(const CompileSettings& s) {
    std::string text = "-chop " + IntText(s.nSurfaceChop) + " ";
    if (s.bOldBounds) text += "-oldbounds ";
    if (s.bVerboseEnts) text += "-verboseentities ";
    if (s.bVerboseBrushes) text += "-verbosebrushes ";
    // The fields are integers, so a stored 5 switches its option on just as a 1 does.
    const std::pair<std::int32_t, const char*> switches[] = {
        {s.bNoWeld, "-noweld "},     {s.bNoCSG, "-nocsg "},           {s.bNoShare, "-noshare "},
        {s.bNotJunc, "-notjunc "},   {s.bNoWater, "-nowater "},       {s.bNoOpt, "-noopt "},
        {s.bNoPrune, "-noprune "},   {s.bNoMerge, "-nomerge "},       {s.bNoSubdiv, "-nosubdiv "},
        {s.bNoDetail, "-nodetail "}, {s.bFullDetail, "-fulldetail "}, {s.bNoHints, "-nohints "},
    };
    for (const auto& [on, option] : switches) {
        if (on) text += option;
    }
    if (s.bQBSP_GLView) text += "-glview ";
    // The leak test is recognised by its compile type, as StageFlags has no field for it.
    if (s.nCompileType == LeakTest) text += "-leaktest ";
    return text;
}

std::string BspLine(const CompileSettings& s, const StageFlags& flags) {
    std::string text = "qbsp3 ";
    if (flags.bOnlyEnts) {
        // Only the entities are rebuilt: the geometry options do not apply.
        if (s.bVerboseEnts) text += "-verboseentities ";
        text += "-onlyents ";
    } else {
        text += BspBuildOptions(s);
    }
    // With bVerbose set and ModDir "D:\my mod", the options end in -v -moddir "D:\my mod",
    // followed by the map file.
    return text + VerbosityOptions(s) + ModDirOption(s) + CommandWord(s.MapFile) + "\r\n";
}

std::string VisLine(const CompileSettings& s, const StageFlags& flags) {
    std::string text = "qvis3 -threads " + IntText(s.nCompileThreads) + " ";
    // Exactly one of the two is written, so the vis level never depends on the tool's default.
    text += flags.bFastVis ? "-fast " : "-level 3 ";
    if (s.bVisNoSort) text += "-nosort ";
    return text + VerbosityOptions(s) + CommandWord(s.MapFile) + "\r\n";
}

std::string ScaleOptions(const CompileSettings& s, bool arghrad) {
    std::string text;
    // The comparison is exact: 1.0 writes nothing, while 1.001 counts as changed and appears
    // rounded as -scale 1.00.
    if (s.fRadScale != 1.0f) text += "-scale " + FixedText(s.fRadScale, 2) + " ";
    if (s.fRadSurfScale != 1.0f) text += "-direct " + FixedText(s.fRadSurfScale, 2) + " ";
    if (s.fRadEntScale != 1.0f) text += "-entity " + FixedText(s.fRadEntScale, 2) + " ";
    // arghrad's absolute values win over the relative ones.
    if (s.fRadAmbient > 0 && (!arghrad || s.nRadAmbientAbs <= 0)) {
        text += "-ambient " + FixedText(s.fRadAmbient, 2) + " ";
    }
    // With fRadMaxlight 0.5 and nRadMaxlightAbs 200, arghrad gets just -maxlighta 200, from
    // ArghradOptions. For qrad3 the absolute value is ignored and -maxlight 0.50 is written.
    if (s.fRadMaxlight > 0 && (!arghrad || s.nRadMaxlightAbs <= 0)) {
        text += "-maxlight " + FixedText(s.fRadMaxlight, 2) + " ";
    }
    return text;
}

std::string SharedLightSwitches(const CompileSettings& s) {
    std::string text;
    if (s.bRadExtra) text += "-extra ";
    if (s.bRadNoPVS) text += "-nopvs ";
    if (s.bRadDumpPatches) text += "-dump ";
    if (s.bRadGLView) text += "-glview ";
    if (s.bBuggedColors) text += "-buggedcolors ";
    return text;
}

std::string ArghradOptions(const CompileSettings& s) {
    std::string text;
    const std::pair<std::int32_t, const char*> sizes[] = {
        {s.nRadChopSky, "-chopsky "},     {s.nRadChopWarp, "-chopwarp "},   {s.nRadChopLight, "-choplight "},
        {s.nRadChopCurve, "-chopcurve "}, {s.nRadAmbientAbs, "-ambienta "}, {s.nRadMaxlightAbs, "-maxlighta "},
    };
    for (const auto& [value, option] : sizes) {
        // Zero, the default of these fields, and negative values leave the option out.
        if (value > 0) text += option + IntText(value) + " ";
    }
    if (s.fRadRadmin > 0) text += "-radmin " + FixedText(s.fRadRadmin, 3) + " ";
    // At most one of the two colour options is written, and bRadNoColorU wins when both are set.
    if (s.bRadNoColorU) {
        text += "-nocoloru ";
    } else if (s.bRadNoColor) {
        text += "-nocolor ";
    }
    const std::pair<std::int32_t, const char*> switches[] = {
        {s.bRadNoMinlimit, "-nominlimit "},     {s.bRadNoBModLight, "-nobmodlight "},
        {s.bRadNoStopBleed, "-nostopbleed "},   {s.bRadNoCurve, "-nocurve "},
        {s.bRadNoSplotchFix, "-nosplotchfix "}, {s.bRadOnlyBounce, "-onlybounce "},
    };
    for (const auto& [on, option] : switches) {
        if (on) text += option;
    }
    return text;
}

std::string LightLine(const CompileSettings& s, const StageFlags& flags) {
    std::string text = flags.bUseArghRad ? "arghrad " : "qrad3 ";
    text += "-threads " + IntText(s.nCompileThreads) + " ";
    text += "-bounce " + IntText(s.nRadBounces) + " ";
    // The patch size is taken from the record as it stands. A compile type assigned directly does
    // not change it; SetCompileType does, for example to 1024 for FastQrad3.
    text += "-chop " + IntText(s.nRadChop) + " ";
    text += ScaleOptions(s, flags.bUseArghRad);
    text += SharedLightSwitches(s);
    if (flags.bUseArghRad) text += ArghradOptions(s);
    return text + VerbosityOptions(s) + ModDirOption(s) + CommandWord(s.MapFile) + "\r\n";
}

std::string CopyBlock(const CompileSettings& s) {
    // The suffix is added before quoting, so "D:\my mod\maps" is quoted as a whole; quoting the
    // folder first would leave \maps outside the quotes.
    const std::string mapsFolder = CommandWord(TargetFolderOf(s) + "\\maps");
    // When the folder already exists, mkdir reports an error and the script simply goes on to the
    // copy.
    return "mkdir " + mapsFolder + "\r\n" + "copy " + CommandWord(BspPathOf(s.MapFile)) + " " + mapsFolder + "\r\n";
}

// %DATE% and %TIME% are expanded when their line runs, which gives the end time. The final pause
// keeps the console open until a key is pressed.
std::string Footer(const StageFlags& flags) {
    return "echo .\r\n"
           "echo . " +
           std::string(flags.modeLabel) +
           " COMPILE FINISHED!\r\n"
           "echo . Started at: %STARTDATE% - %STARTTIME%\r\n"
           "echo . Ended at: %DATE% - %TIME%\r\n"
           "echo .\r\n"
           "pause\r\n";
}

}  // namespace

std::string MapFolderOf(const std::string& mapFile) { return sys::BeforeLastSeparator(mapFile, sys::SystemPathRule()); }

// Without a dot, rfind gives npos, substr keeps the whole text and ".bsp" is appended;
// BuildMapCompileScript refuses such a path beforehand.
std::string BspPathOf(const std::string& mapFile) {
    // The last "." anywhere in the path, a folder name's included.
    return mapFile.substr(0, mapFile.rfind('.')) + ".bsp";
}

std::string MapScriptPath(const std::string& mapFile) { return MapFolderOf(mapFile) + "\\kvwexel_map.bat"; }

std::string TargetFolderOf(const CompileSettings& settings) {
    return settings.ModDir.empty() ? settings.GameDir : settings.ModDir;
}

Result<std::string> BuildMapCompileScript(const CompileSettings& settings, const ScriptEncoding& encoding) {
    if (Outcome path = CheckCompilablePath(settings.MapFile); !path) return Result<std::string>::Fail(path.Why());
    // The four paths are checked before any text is built, because the builders only quote and
    // double characters and cannot report a failure.
    Outcome carriable =
        CheckCarriable({settings.MapFile, settings.GameDir, settings.ModDir, settings.ToolDir}, encoding);
    if (!carriable) return Result<std::string>::Fail(carriable.Why());
    // A compile type outside 0..7 gets the default flags: all three stages run, with qrad3 and
    // -level 3.
    const StageFlags flags = StageFlagsOf(settings.nCompileType);
    std::string text = Header(settings, flags);
    text += BspLine(settings, flags);
    if (!flags.bSkipVis) text += VisLine(settings, flags);
    if (!flags.bSkipRad) text += LightLine(settings, flags);
    text += CopyBlock(settings);
    return text + Footer(flags);
}

}  // namespace kvwexel
