// Keeps CompileSettings between runs: the six value operations of a per-user
// store, and the record's save and load over them in store order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kv_wexel/core/compile_settings.h"

namespace kvwexel {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool WriteString(const std::string& name, const std::string& text) = 0;
    virtual bool WriteDword(const std::string& name, std::int32_t value) = 0;
    virtual bool WriteFloat(const std::string& name, float value) = 0;

    // A value of another kind or size counts as absent (false). readString
    // hands back the whole stored text, without a terminating zero;
    // LoadSettings applies the size of the buffer the text is read into.
    virtual bool ReadString(const std::string& name, std::string& text) = 0;
    virtual bool ReadDword(const std::string& name, std::int32_t& value) = 0;
    virtual bool ReadFloat(const std::string& name, float& value) = 0;
};

// A float as the store keeps it: the 4 bytes of its single-precision bit
// pattern, least significant first. Bytes of another size are no float.
std::vector<std::uint8_t> FloatBytes(float value);
std::optional<float> FloatOfBytes(const std::vector<std::uint8_t>& bytes);

// The buffer a stored path is read into, terminating zero included: a
// stored path of this many characters or more does not load.
constexpr std::size_t kStoredPathBuffer = 260;

// Writes all 52 values in store order; failures are ignored.
void SaveSettings(SettingsStore& store, const CompileSettings& settings);

// Reads all 52 values in store order; absent values leave their field alone.
void LoadSettings(SettingsStore& store, CompileSettings& settings);

}  // namespace kvwexel
