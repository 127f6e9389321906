/*
 * Keeps each value in a map from name to variant, in the alternative that matches the write call.
 * A write first asks failingNames, then stores the value and notes the name, so a refused write
 * leaves both records alone. A read succeeds only if the stored kind fits, and otherwise leaves
 * the caller's variable unchanged.
 */
#include "kv_wexel/core/tests/memory_settings_store.h"

namespace kvwexel {

namespace {

// Null means either no such name or a value of another kind. The pointer leads into the map, so it
// must not outlive the entry.
template <typename T>
const T* Find(const std::map<std::string, MemorySettingsStore::Value>& values, const std::string& name) {
    const auto it = values.find(name);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool MemorySettingsStore::WriteString(const std::string& name, const std::string& text) {
    if (failingNames.count(name)) return false;
    values[name] = text;
    writeOrder.push_back(name);
    return true;
}

bool MemorySettingsStore::WriteDword(const std::string& name, std::int32_t value) {
    if (failingNames.count(name)) return false;
    // Stored unsigned: -1 becomes 0xffffffff, and ReadDword turns it back into -1.
    values[name] = static_cast<std::uint32_t>(value);
    writeOrder.push_back(name);
    return true;
}

bool MemorySettingsStore::WriteFloat(const std::string& name, float value) {
    if (failingNames.count(name)) return false;
    values[name] = FloatBytes(value);
    writeOrder.push_back(name);
    return true;
}

bool MemorySettingsStore::ReadString(const std::string& name, std::string& text) {
    const auto* stored = Find<std::string>(values, name);
    if (!stored) return false;
    text = *stored;
    return true;
}

bool MemorySettingsStore::ReadDword(const std::string& name, std::int32_t& value) {
    const auto* stored = Find<std::uint32_t>(values, name);
    if (!stored) return false;
    value = static_cast<std::int32_t>(*stored);
    return true;
}

bool MemorySettingsStore::ReadFloat(const std::string& name, float& value) {
    const auto* stored = Find<Bytes>(values, name);
    // Bytes that FloatOfBytes cannot decode count as absent too.
    std::optional<float> decoded = stored ? FloatOfBytes(*stored) : std::nullopt;
    if (!decoded) return false;
    value = *decoded;
    return true;
}

}  // namespace kvwexel
