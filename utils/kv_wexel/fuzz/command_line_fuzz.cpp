// libFuzzer target: kv_wexel's command line and the rules by which user
// paths are taken apart, under both systems' rules. The first byte picks:
//   even: a command line, its words cut at zero bytes. When it reads, every
//         --set NAME=VALUE is applied to a record; an assignment that is
//         refused changes nothing, and every field's value as printed is
//         applied again without changing the record.
//   odd:  a path, then (after a zero byte) a folder. Folding a path's "."
//         and ".." parts a second time changes nothing, and keeps a relative
//         path relative; a path taken from an absolute folder is absolute
//         and already folded; a path cut at its last separator puts back
//         together.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/run_arguments.h"
#include "kv_wexel/core/setting_values.h"
#include "sys/path_text.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;

using namespace kvwexel;

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    for (;;) {
        std::size_t end = text.find('\0');
        words.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return words;
        text.remove_prefix(end + 1);
    }
}

std::vector<const SettingField*> AllFields() {
    std::vector<const SettingField*> fields;
    for (const SettingField& field : PersistedFields()) fields.push_back(&field);
    for (const char* name : {"ToolDir", "MapFile", "MapFolder"}) fields.push_back(FindField(name));
    return fields;
}

bool SameSettings(const CompileSettings& a, const CompileSettings& b) {
    for (const SettingField* field : AllFields()) {
        switch (field->kind) {
            case ValueKind::String:
                if (a.*(field->text) != b.*(field->text)) return false;
                break;
            case ValueKind::Dword:
            case ValueKind::Flag:
                if (a.*(field->number) != b.*(field->number)) return false;
                break;
            case ValueKind::Float:
                if (std::memcmp(&(a.*(field->decimal)), &(b.*(field->decimal)), sizeof(float)) != 0) return false;
                break;
        }
    }
    return true;
}

void FuzzCommandLine(std::string_view text) {
    Result<RunArguments> arguments = ParseRunArguments(Words(text));
    Check(arguments.Succeeded() == arguments.Why().empty());
    if (!arguments) return;
    CompileSettings settings;
    for (const std::string& assignment : arguments->assignments) {
        CompileSettings before = settings;
        Outcome applied = ApplySetting(settings, assignment);
        Check(applied.Succeeded() == applied.Why().empty());
        if (!applied) Check(SameSettings(before, settings));
    }
    for (const SettingField* field : AllFields()) {
        CompileSettings again = settings;
        Check(ApplySetting(again, std::string(field->name) + "=" + FormatSettingValue(settings, *field)).Succeeded());
        Check(SameSettings(again, settings));
    }
}

// The parts between separators, the empty ones of a root included.
std::vector<std::string_view> Parts(std::string_view path, sys::PathRule rule) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || sys::IsPathSeparator(path[i], rule)) {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

void CheckFolded(std::string_view folded, sys::PathRule rule) {
    Check(sys::FoldDotParts(folded, rule) == folded);
    std::vector<std::string_view> parts = Parts(folded, rule);
    bool named = false, climbing = sys::IsRelativePath(folded, rule);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // ".." only at the start of a relative path, going above its folder;
        // "." only before a part that would read as a drive.
        climbing = climbing && parts[i] == "..";
        Check(parts[i] != ".." || climbing);
        Check(parts[i] != "." || (i == 0 && rule == sys::PathRule::Windows && parts.size() > 1 &&
                                  parts[1].size() >= 2 && parts[1][1] == ':'));
        // Empty parts only lead (a root) or close (a trailing separator).
        if (named && i + 1 < parts.size()) Check(!parts[i].empty());
        named = named || !parts[i].empty();
    }
}

void FuzzPath(std::string_view text, sys::PathRule rule) {
    std::size_t zero = text.find('\0');
    std::string_view path = text.substr(0, zero);
    std::string_view folder = zero == std::string_view::npos ? std::string_view() : text.substr(zero + 1);

    std::string folded = sys::FoldDotParts(path, rule);
    CheckFolded(folded, rule);
    Check(sys::IsRelativePath(folded, rule) == sys::IsRelativePath(path, rule));

    if (!folder.empty() && !sys::IsRelativePath(folder, rule)) {
        std::string absolute = sys::AbsolutePathText(path, folder, rule);
        Check(path.empty() || !sys::IsRelativePath(absolute, rule));
        if (sys::IsRelativePath(path, rule) && !path.empty()) CheckFolded(absolute, rule);
        Check(sys::AbsolutePathText(absolute, folder, rule) == absolute);
    }

    std::size_t last = sys::LastSeparator(path, rule);
    std::string before = sys::BeforeLastSeparator(path, rule), after = sys::AfterLastSeparator(path, rule);
    Check(sys::ThroughLastSeparator(path, rule) + after == path);
    if (last == std::string_view::npos) {
        Check(before == path && after == path);
    } else {
        Check(before + path[last] + after == path);
        Check(after.find('\\') == std::string::npos &&
              (rule == sys::PathRule::Windows || after.find('/') == std::string::npos));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        FuzzPath(text, sys::PathRule::Windows);
        FuzzPath(text, sys::PathRule::Linux);
    } else {
        FuzzCommandLine(text);
    }
    return 0;
}
