/*
 * Copies the settings record to and from a per-user store. Saving and loading both walk
 * PersistedFields and switch on the field's kind, with flags sharing the number operations.
 * Loading overwrites a field when the store gives a usable value for it, so whatever the record
 * held before the call serves as the default.
 */
#include "kv_wexel/core/settings_store.h"

#include <bit>

#include "sys/little_endian.h"
#include "sys/path_text.h"

namespace kvwexel {

namespace {

void SaveField(SettingsStore& store, const SettingField& field, const CompileSettings& settings) {
    switch (field.kind) {
        case ValueKind::String:
            store.WriteString(field.name, settings.*field.text);
            break;
        case ValueKind::Dword:
        case ValueKind::Flag:
            store.WriteDword(field.name, settings.*field.number);
            break;
        case ValueKind::Float:
            store.WriteFloat(field.name, settings.*field.decimal);
            break;
    }
}

// A stored path of 259 characters loads and one of 260 is passed over. An empty stored text also
// leaves the field alone, so a path saved as empty comes back as the record's earlier value.
void LoadPath(SettingsStore& store, const SettingField& field, CompileSettings& settings) {
    std::string text;
    if (!store.ReadString(field.name, text)) return;
    // The text does not fit the read buffer with its terminating zero.
    if (text.size() >= kStoredPathBuffer) return;
    if (!text.empty()) settings.*field.text = sys::UserPathText(text, sys::SystemPathRule());
}

void LoadNumber(SettingsStore& store, const SettingField& field, CompileSettings& settings) {
    std::int32_t value = 0;
    if (!store.ReadDword(field.name, value)) return;
    // Keeps a flag at 0 or 1 whatever the store holds: a stored 5 loads as 1. Plain numbers pass
    // unchanged.
    if (field.kind == ValueKind::Flag) value = value != 0 ? 1 : 0;
    settings.*field.number = value;
}

void LoadFloat(SettingsStore& store, const SettingField& field, CompileSettings& settings) {
    float value = 0.0f;
    if (store.ReadFloat(field.name, value)) settings.*field.decimal = value;
}

}  // namespace

// 1.0f has the bit pattern 0x3F800000 and is kept as the bytes 00 00 80 3F.
std::vector<std::uint8_t> FloatBytes(float value) {
    std::vector<std::uint8_t> bytes(4);
    sys::PutU32(bytes.data(), std::bit_cast<std::uint32_t>(value));
    return bytes;
}

std::optional<float> FloatOfBytes(const std::vector<std::uint8_t>& bytes) {
    // The size is tested first because GetU32 reads four bytes from the pointer.
    if (bytes.size() != 4) return std::nullopt;
    return std::bit_cast<float>(sys::GetU32(bytes.data()));
}

void SaveSettings(SettingsStore& store, const CompileSettings& settings) {
    // The stores' results are dropped, so one failed write does not keep the later fields from
    // being written.
    for (const SettingField& field : PersistedFields()) SaveField(store, field, settings);
}

void LoadSettings(SettingsStore& store, CompileSettings& settings) {
    for (const SettingField& field : PersistedFields()) {
        switch (field.kind) {
            case ValueKind::String:
                LoadPath(store, field, settings);
                break;
            case ValueKind::Dword:
            case ValueKind::Flag:
                LoadNumber(store, field, settings);
                break;
            case ValueKind::Float:
                LoadFloat(store, field, settings);
                break;
        }
    }
}

}  // namespace kvwexel
