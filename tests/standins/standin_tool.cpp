// A stand-in for the outside tools the generated scripts run (qbsp3, qvis3,
// qrad3, arghrad, kvdata, filescan) and for the desktop programs the front
// end starts (x-terminal-emulator, xterm, xdg-open). Copies of it take the
// tool's name (a Windows copy's name without ".exe"); it acts on that name:
//   qbsp3     writes the .bsp file of its last argument (a .map file)
//   kvdata    with -colormap PICTURE: writes colormap.bmp into the working
//             folder (a copy of the 8-bit PICTURE, whose colour table is the
//             set's palette); with -mipdir: writes NAME.wal for every
//             NAME.bmp of the working folder except colormap.bmp and
//             clip.bmp, in name order
//   filescan  -f IN -s WORD -r TEXT -o OUT: writes IN with every WORD
//             replaced by TEXT as OUT
//   any other name only records.
// Every run prints "stand-in NAME: ..." and, when KV_STANDIN_LOG names a
// file, adds its name, working folder and arguments to that file: the log
// with the new entry replaces the old one at once, so the log appears, or
// grows, only by whole entries.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sys/fs.h"

namespace fs = std::filesystem;

namespace {

void Record(const std::string& name, const std::vector<std::string>& args) {
    const char* log = std::getenv("KV_STANDIN_LOG");
    if (!log || !*log) return;
    std::string entry = name + "\n  cwd: " + fs::current_path().string() + "\n";
    for (const std::string& a : args) entry += "  [" + a + "]\n";
    sys::ReplaceFileAtomically(log, sys::ReadWholeFile(log).value_or("") + entry);
}

int WriteBsp(const std::vector<std::string>& args) {
    if (args.empty()) return 1;
    fs::path bsp = args.back();
    bsp.replace_extension(".bsp");
    std::ofstream(bsp) << "stand-in BSP of " << args.back() << "\n";
    std::printf("stand-in qbsp3: wrote %s\n", bsp.string().c_str());
    return 0;
}

int WriteColormap(const std::string& picture) {
    std::optional<std::string> bytes = sys::ReadWholeFile(picture);
    if (!bytes || !sys::ReplaceFileAtomically("colormap.bmp", *bytes)) {
        std::printf("stand-in kvdata: cannot make colormap.bmp from %s\n", picture.c_str());
        return 1;
    }
    std::printf("stand-in kvdata: wrote colormap.bmp\n");
    return 0;
}

int RunKvdata(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "-colormap") return WriteColormap(args[1]);
    if (args.empty() || args[0] != "-mipdir") return 0;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        std::string name = entry.path().filename().string();
        std::string lower = sys::ToLowerAscii(name);
        if (lower.size() > 4 && lower.ends_with(".bmp") && lower != "colormap.bmp" && lower != "clip.bmp")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string wal = name.substr(0, name.size() - 4) + ".wal";
        std::ofstream(wal) << "stand-in WAL of " << name << "\n";
        std::printf("stand-in kvdata: wrote %s\n", wal.c_str());
    }
    return 0;
}

int ReplaceWord(const std::vector<std::string>& args) {
    std::string in, word, text, out;
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "-f") in = args[i + 1];
        if (args[i] == "-s") word = args[i + 1];
        if (args[i] == "-r") text = args[i + 1];
        if (args[i] == "-o") out = args[i + 1];
    }
    if (in.empty() || word.empty() || out.empty()) return 1;
    std::string content = sys::ReadWholeFile(in).value_or("");
    for (std::size_t at = 0; (at = content.find(word, at)) != std::string::npos; at += text.size()) {
        content.replace(at, word.size(), text);
    }
    std::ofstream(out, std::ios::binary) << content;
    return 0;
}

// The tool's name: the file name of the copy, without ".exe" on Windows.
std::string ToolName(const char* programPath) {
    std::string name = fs::path(programPath).filename().string();
    if (sys::EndsWithIgnoringCase(name, ".exe")) name.resize(name.size() - 4);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name = ToolName(argv[0]);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string line = "stand-in " + name + ":";
    for (const std::string& a : args) line += " " + a;
    std::printf("%s\n", line.c_str());
    Record(name, args);
    if (name == "qbsp3") return WriteBsp(args);
    if (name == "kvdata") return RunKvdata(args);
    if (name == "filescan") return ReplaceWord(args);
    return 0;
}
