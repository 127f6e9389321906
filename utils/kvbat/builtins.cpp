/*
 * Maps command names to the functions that carry them out, by a linear search that ignores letter
 * case.
 */
#include "kvbat/builtins.h"

#include "kvbat/console_commands.h"
#include "kvbat/file_commands.h"
#include "kvbat/line_parser.h"
#include "sys/fs.h"

namespace kvbat {
namespace {

// Aliases such as md and mkdir share one function. The last field lets a dry run execute the
// entry, so it must stay false for commands that touch the disk.
constexpr Builtin kBuiltins[] = {
    {"echo", RunEcho, false}, {"set", RunSet, true},    {"path", RunPath, true},    {"rem", RunRem, true},
    {"cd", RunCd, true},      {"chdir", RunCd, true},   {"pause", RunPause, false}, {"mkdir", RunMkdir, false},
    {"md", RunMkdir, false},  {"copy", RunCopy, false}, {"del", RunDel, false},     {"erase", RunDel, false},
};

}  // namespace

const Builtin* FindBuiltin(std::string_view name) {
    for (const Builtin& builtin : kBuiltins) {
        if (sys::EqualsIgnoreCase(builtin.name, name)) return &builtin;
    }
    return nullptr;
}

// Derived from the table, so adding a built-in there also ends its refusal here.
bool IsUnsupportedInternal(std::string_view name) { return IsInternalCommand(name) && !FindBuiltin(name); }

}  // namespace kvbat
