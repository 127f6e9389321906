// libFuzzer target: the settings file as kv_wexel reads it, REGEDIT4 or the
// version 5 export (plain, UTF-8 with a mark, UTF-16LE with a mark).
// - The bytes are taken for an export exactly when their first line is one
//   of the two header lines (after a mark, in the mark's encoding).
// - What an export holds reads back the same from the bytes it is written
//   as, before and after every value the settings use is set again.
// - Through the store file: the record loaded from the bytes is saved and
//   loads again to the same record; a file that is no export is never
//   written over.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/platform/reg_document.h"
#include "kv_wexel/platform/store_file.h"
#include "sys/fs.h"
#include "sys/unicode.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;
using fuzz::ScratchFolder;

using namespace kvwexel;

// The header test written out on its own: the first line, without its
// line end and trailing blanks, of the text after a mark.
bool HasHeaderLine(std::string_view bytes) {
    std::optional<std::string> decoded;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        decoded = sys::Utf8FromUtf16Le(bytes.substr(2));
        if (!decoded) return false;
        bytes = *decoded;
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    std::string_view line = bytes.substr(0, bytes.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line == "REGEDIT4" || line == "Windows Registry Editor Version 5.00";
}

bool SameValue(const std::optional<RegValue>& a, const std::optional<RegValue>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->kind == b->kind && a->text == b->text && a->dword == b->dword && a->bytes == b->bytes;
}

// The names asked about: every field of the record, and one from the input.
std::vector<std::string> NamesToRead(std::string_view bytes) {
    std::vector<std::string> names;
    for (const SettingField& field : PersistedFields()) names.emplace_back(field.name);
    std::size_t quote = bytes.find('"');
    if (quote != std::string_view::npos) {
        std::size_t end = bytes.find('"', quote + 1);
        if (end != std::string_view::npos) names.emplace_back(bytes.substr(quote + 1, end - quote - 1));
    }
    return names;
}

std::vector<std::optional<RegValue>> ValuesOf(const RegDocument& document, const std::vector<std::string>& names) {
    std::vector<std::optional<RegValue>> values;
    for (const std::string& name : names) values.push_back(document.Find(kStoreKey, name));
    return values;
}

// The document written out and read again holds the same values, and is
// written out again to the same bytes.
void CheckWrittenBack(const RegDocument& document, const std::vector<std::string>& names) {
    std::optional<std::string> bytes = document.Bytes();
    if (!bytes) return;
    std::optional<RegDocument> again = RegDocument::Parse(*bytes);
    Check(again.has_value());
    std::vector<std::optional<RegValue>> before = ValuesOf(document, names), after = ValuesOf(*again, names);
    for (std::size_t i = 0; i < names.size(); ++i) Check(SameValue(before[i], after[i]));
    Check(again->Bytes() == bytes);
}

std::optional<std::string> DataOf(const RegValue& value) {
    switch (value.kind) {
        case RegKind::String:
            return RegStringData(value.text);
        case RegKind::Dword:
            return RegDwordData(value.dword);
        case RegKind::Binary:
            return RegBinaryData(value.bytes);
        case RegKind::Other:
            break;
    }
    return std::nullopt;
}

bool SameSettings(const CompileSettings& a, const CompileSettings& b) {
    for (const char* name : {"ToolDir", "MapFile", "MapFolder"}) {
        const SettingField* field = FindField(name);
        if (a.*(field->text) != b.*(field->text)) return false;
    }
    for (const SettingField& field : PersistedFields()) {
        switch (field.kind) {
            case ValueKind::String:
                if (a.*(field.text) != b.*(field.text)) return false;
                break;
            case ValueKind::Dword:
            case ValueKind::Flag:
                if (a.*(field.number) != b.*(field.number)) return false;
                break;
            case ValueKind::Float:
                if (std::memcmp(&(a.*(field.decimal)), &(b.*(field.decimal)), sizeof(float)) != 0) return false;
                break;
        }
    }
    return true;
}

const std::string& StorePath() {
    static const ScratchFolder folder("settings_fuzz");
    static const std::string path = folder.Path() + "/KVWexel.reg";
    return path;
}

void CheckStoreFile(std::string_view bytes, bool isExport) {
    const std::string& path = StorePath();
    Check(sys::ReplaceFileAtomically(path, std::string(bytes)));
    StoreFile store(path);
    Check(store.State() == (isExport ? StoreFileState::Readable : StoreFileState::Foreign));
    CompileSettings loaded;
    LoadSettingsFromFile(store, loaded);
    Outcome saved = SaveSettingsToFile(store, loaded);
    if (!isExport) {
        Check(!saved.Succeeded());
        Check(sys::ReadWholeFile(path) == std::string(bytes));
        return;
    }
    // A UTF-16 file holding a path that is not UTF-8 cannot take it back.
    if (!saved.Succeeded()) return;
    CompileSettings reloaded;
    LoadSettingsFromFile(store, reloaded);
    Check(SameSettings(loaded, reloaded));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<RegDocument> document = RegDocument::Parse(bytes);
    bool isExport = HasHeaderLine(bytes);
    Check(document.has_value() == isExport);
    CheckStoreFile(bytes, isExport);
    if (!document) return 0;

    std::vector<std::string> names = NamesToRead(bytes);
    CheckWrittenBack(*document, names);
    // Every value read is set again from its own data: nothing changes.
    std::vector<std::optional<RegValue>> values = ValuesOf(*document, names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!values[i]) continue;
        std::optional<std::string> data = DataOf(*values[i]);
        if (!data) continue;
        document->Set(kStoreKey, names[i], *data);
        Check(SameValue(document->Find(kStoreKey, names[i]), values[i]));
    }
    for (std::size_t i = 0; i < names.size(); ++i) Check(SameValue(document->Find(kStoreKey, names[i]), values[i]));
    CheckWrittenBack(*document, names);
    return 0;
}
