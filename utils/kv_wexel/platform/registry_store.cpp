/*
 * Keeps single named values in one registry key, turning each C++ value into the bytes of its
 * registry kind and back. The Write methods encode and pass the bytes to SetValue; the Read
 * methods take kind and bytes from QueryValue and accept them only when both fit. No handle
 * outlives a call, so the methods can be called in any order, and what was written before a failed
 * write stays written. A Read that returns false leaves the caller's variable untouched, so a
 * default put there beforehand survives.
 */
#include "kv_wexel/platform/registry_store.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "sys/little_endian.h"
#include "sys/win32_text.h"

namespace kvwexel {

namespace {

struct StoredValue {
    DWORD kind = REG_NONE;
    std::vector<std::uint8_t> bytes;
};

// One value written into the key, which is created when it is missing.
bool SetValue(const std::string& subKey, const std::string& name, DWORD kind, const void* data, DWORD size) {
    HKEY key = nullptr;
    // Missing keys on the way to subKey are created too, so a first write needs no preparation; an
    // existing key is opened with its other values kept.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, sys::Widen(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The status is held back so that the key is closed after a failed write as well.
    const LONG set = RegSetValueExW(key, sys::Widen(name).c_str(), 0, kind, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return set == ERROR_SUCCESS;
}

// One value read from the key; nothing when the key or the value is missing
// or unreadable.
std::optional<StoredValue> QueryValue(const std::string& subKey, const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, sys::Widen(subKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring valueName = sys::Widen(name);
    StoredValue value;
    DWORD size = 0;
    // Without a buffer this call reports just the kind and the size in bytes. A missing value
    // gives an error other than the two the loop accepts, so the loop is skipped.
    LONG read = RegQueryValueExW(key, valueName.c_str(), nullptr, &value.kind, nullptr, &size);
    // The value may grow between the two calls: ask again with its new size.
    while (read == ERROR_SUCCESS || read == ERROR_MORE_DATA) {
        // size goes in as the room in the buffer and comes out as the value's length: if 10 bytes
        // have become 14, the call gives ERROR_MORE_DATA with size 14, and the next turn has room.
        value.bytes.resize(size);
        read = RegQueryValueExW(key, valueName.c_str(), nullptr, &value.kind, value.bytes.data(), &size);
        if (read == ERROR_SUCCESS) {
            // The value may also have shrunk; the readers judge it by its length, so spare bytes
            // must go.
            value.bytes.resize(size);
            break;
        }
    }
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return std::nullopt;
    return value;
}

}  // namespace

RegistryStore::RegistryStore(std::string subKey) : subKey_(std::move(subKey)) {}

bool RegistryStore::WriteString(const std::string& name, const std::string& text) {
    const std::wstring wide = sys::Widen(text);
    // The terminating zero is part of a REG_SZ value.
    return SetValue(subKey_, name, REG_SZ, wide.c_str(), static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

bool RegistryStore::WriteDword(const std::string& name, std::int32_t value) {
    std::uint8_t bytes[4];
    // A negative number keeps its bit pattern: -1 is stored as 0xFFFFFFFF, and ReadDword casts it
    // back to -1.
    sys::PutU32(bytes, static_cast<std::uint32_t>(value));
    return SetValue(subKey_, name, REG_DWORD, bytes, sizeof bytes);
}

bool RegistryStore::WriteFloat(const std::string& name, float value) {
    const std::vector<std::uint8_t> bytes = FloatBytes(value);
    return SetValue(subKey_, name, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

bool RegistryStore::ReadString(const std::string& name, std::string& text) {
    std::optional<StoredValue> stored = QueryValue(subKey_, name);
    if (!stored || stored->kind != REG_SZ || stored->bytes.size() % sizeof(wchar_t) != 0) return false;
    // A value of zero bytes is valid and reads as an empty string.
    std::wstring wide(stored->bytes.size() / sizeof(wchar_t), L'\0');
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // The low byte comes first: 41 00 becomes 0x0041, the letter A.
        wide[i] = static_cast<wchar_t>(stored->bytes[2 * i] | stored->bytes[2 * i + 1] << 8);
    }
    // Stored with or without its terminating zero.
    if (!wide.empty() && wide.back() == L'\0') wide.pop_back();
    text = sys::Narrow(wide);
    return true;
}

bool RegistryStore::ReadDword(const std::string& name, std::int32_t& value) {
    std::optional<StoredValue> stored = QueryValue(subKey_, name);
    if (!stored || stored->kind != REG_DWORD || stored->bytes.size() != 4) return false;
    value = static_cast<std::int32_t>(sys::GetU32(stored->bytes.data()));
    return true;
}

bool RegistryStore::ReadFloat(const std::string& name, float& value) {
    std::optional<StoredValue> stored = QueryValue(subKey_, name);
    if (!stored || stored->kind != REG_BINARY) return false;
    std::optional<float> decoded = FloatOfBytes(stored->bytes);
    if (!decoded) return false;
    value = *decoded;
    return true;
}

}  // namespace kvwexel
