/*
 * Writes the batch text that turns a folder of 24-bit pictures into game textures, and derives the
 * paths that go with it. BuildTextureScript refuses folders the script's encoding cannot carry,
 * then appends the commands in the order they must run: clear old results, convert, copy. Names go
 * through EchoText where they are only displayed and through CommandWord where they are arguments.
 */
#include "kv_wexel/core/texture_script.h"

#include "kv_wexel/core/map_script.h"
#include "kv_wexel/core/script_words.h"
#include "sys/path_text.h"

namespace kvwexel {

std::string GfxFolderOf(const std::string& mapFolder) { return mapFolder + "\\gfx"; }

// Empty when the map folder ends in a separator.
std::string SetNameOf(const std::string& mapFolder) {
    return sys::AfterLastSeparator(mapFolder, sys::SystemPathRule());
}

std::string TextureScriptPath(const std::string& mapFolder) { return mapFolder + "\\kvwexel_tex.bat"; }

Result<std::string> BuildTextureScript(const CompileSettings& settings, const ScriptEncoding& encoding) {
    // All four folders are checked before any text is built, so a refusal never yields part of a
    // script.
    Outcome carriable =
        CheckCarriable({settings.MapFolder, settings.GameDir, settings.ModDir, settings.ToolDir}, encoding);
    if (!carriable) return Result<std::string>::Fail(carriable.Why());
    const std::string& mapFolder = settings.MapFolder;
    const std::string setName = SetNameOf(mapFolder);
    const std::string setFolder = TargetFolderOf(settings) + "\\textures\\" + setName;
    const std::string gfx8 = mapFolder + "\\gfx8";

    std::string text = PathLine(settings.ToolDir);
    text += "palgen gfx\r\n";
    text += "@echo off\r\n";
    text += "echo Deleting textures from " + EchoText(mapFolder) + "\r\n";
    text += "echo .\r\n";
    text += "echo DEL " + EchoText(setFolder) + "\r\n";
    text += "del " + CommandWord(setFolder + "\\colormap.bmp") + "\r\n";
    text += "del " + CommandWord(setFolder + "\\*.wal") + "\r\n";
    text += "echo DEL " + EchoText(gfx8) + "\r\n";
    text += "del " + CommandWord(gfx8 + "\\*.bmp") + "\r\n";
    text += "del " + CommandWord(gfx8 + "\\*.wal") + "\r\n";
    text += "echo Converting 24-bit textures to 8-bit textures\r\n";
    // The relative names gfx and gfx8 match the full paths deleted above only if the script runs
    // with the map folder as its working folder.
    text += "palfit gfx gfx8\r\n";
    // From here on the relative names, *.wal and colormap.bmp among them, refer to gfx8.
    text += "cd gfx8\r\n";
    text += "echo Converting 8-bit BMPs to WALs\r\n";
    text += "kvdata -colormap clip.bmp\r\n";
    text += "kvdata -mipdir " + CommandWord(setName) + "\r\n";
    text += "mkdir " + CommandWord(setFolder) + "\r\n";
    text += "copy *.wal " + CommandWord(setFolder) + "\r\n";
    text += "copy colormap.bmp " + CommandWord(setFolder) + "\r\n";
    text += "echo ** .Wal files copied **\r\n";
    // BEL: the console's bell tells the designer the set is done.
    text += "echo \a\r\n";
    return text;
}

}  // namespace kvwexel
