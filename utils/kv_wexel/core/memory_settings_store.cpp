/*
 * Keeps named values in memory, each in the form its write used: text, an unsigned 32-bit number
 * or bytes. A read succeeds only when the name exists in the form it asks for. Writes also log the
 * name in writeOrder, and failWrites makes them refuse before anything changes.
 */
#include "kv_wexel/core/memory_settings_store.h"

#include <bit>

namespace kvwexel {

namespace {

template <typename T>
const T* Find(const std::map<std::string, MemorySettingsStore::Value>& values, const std::string& name) {
    const auto it = values.find(name);
    // get_if gives null for a value of another type, so callers see a wrong type and a missing
    // name alike.
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool MemorySettingsStore::writeString(const std::string& name, const std::string& text) {
    if (failWrites) return false;
    values[name] = text;
    // A name written twice is logged twice, while the map keeps just the last value.
    writeOrder.push_back(name);
    return true;
}

bool MemorySettingsStore::writeDword(const std::string& name, std::int32_t value) {
    if (failWrites) return false;
    values[name] = static_cast<std::uint32_t>(value);
    writeOrder.push_back(name);
    return true;
}

bool MemorySettingsStore::writeFloat(const std::string& name, float value) {
    if (failWrites) return false;
    // The lowest byte goes first whatever the machine's byte order: 1.0f is 0x3F800000 and is
    // stored as 00 00 80 3F.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    values[name] = Bytes{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                         static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    writeOrder.push_back(name);
    return true;
}

bool MemorySettingsStore::readString(const std::string& name, std::string& text) {
    const auto* stored = Find<std::string>(values, name);
    if (!stored) return false;
    text = *stored;
    return true;
}

bool MemorySettingsStore::readDword(const std::string& name, std::int32_t& value) {
    const auto* stored = Find<std::uint32_t>(values, name);
    if (!stored) return false;
    value = static_cast<std::int32_t>(*stored);
    return true;
}

bool MemorySettingsStore::readFloat(const std::string& name, float& value) {
    const auto* stored = Find<Bytes>(values, name);
    if (!stored || stored->size() != 4) return false;
    // The top byte is widened to unsigned before its shift, since a byte of 0x80 or more, as in
    // negative floats, would reach the sign bit of an int.
    const std::uint32_t bits = (*stored)[0] | ((*stored)[1] << 8) | ((*stored)[2] << 16) |
                               (static_cast<std::uint32_t>((*stored)[3]) << 24);
    value = std::bit_cast<float>(bits);
    return true;
}

}  // namespace kvwexel
