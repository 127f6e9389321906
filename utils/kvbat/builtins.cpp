#include "kvbat/builtins.h"

#include <array>

#include "kvbat/console_commands.h"
#include "kvbat/file_commands.h"
#include "sys/fs.h"

namespace kvbat {
namespace {

constexpr std::array<Builtin, 12> kBuiltins = {{
    {"echo", RunEcho, false},
    {"set", RunSet, true},
    {"path", RunPath, true},
    {"rem", RunRem, true},
    {"cd", RunCd, true},
    {"chdir", RunCd, true},
    {"pause", RunPause, false},
    {"mkdir", RunMkdir, false},
    {"md", RunMkdir, false},
    {"copy", RunCopy, false},
    {"del", RunDel, false},
    {"erase", RunDel, false},
}};

constexpr std::array<std::string_view, 31> kUnsupported = {
    "assoc",  "break", "call",     "cls",   "color", "date", "dir",   "endlocal", "exit", "for",  "ftype",
    "goto",   "if",    "mklink",   "move",  "popd",  "prompt", "pushd", "rd",     "ren",  "rename",
    "rmdir",  "setlocal", "shift", "start", "time",  "title", "type",  "ver",     "verify", "vol"};

}  // namespace

const Builtin* FindBuiltin(std::string_view name) {
    for (const Builtin& builtin : kBuiltins) {
        if (sys::EqualsIgnoreCase(builtin.name, name)) return &builtin;
    }
    return nullptr;
}

bool IsUnsupportedInternal(std::string_view name) {
    for (std::string_view known : kUnsupported) {
        if (sys::EqualsIgnoreCase(known, name)) return true;
    }
    return false;
}

}  // namespace kvbat
