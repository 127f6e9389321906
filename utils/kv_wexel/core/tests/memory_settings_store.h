// A settings store held in memory, with the value kinds of the real one:
// for tests, and for runs that must not touch the per-user store.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "kv_wexel/core/settings_store.h"

namespace kvwexel {

class MemorySettingsStore : public SettingsStore {
public:
    using Bytes = std::vector<std::uint8_t>;
    // A string, a 32-bit number or binary bytes, as the registry keeps them.
    using Value = std::variant<std::string, std::uint32_t, Bytes>;

    bool WriteString(const std::string& name, const std::string& text) override;
    bool WriteDword(const std::string& name, std::int32_t value) override;
    bool WriteFloat(const std::string& name, float value) override;

    bool ReadString(const std::string& name, std::string& text) override;
    bool ReadDword(const std::string& name, std::int32_t& value) override;
    bool ReadFloat(const std::string& name, float& value) override;

    // Direct access for tests: any kind under any name.
    std::map<std::string, Value> values;
    // The names in the order they were written.
    std::vector<std::string> writeOrder;
    // The names whose writes fail (a value the store refuses).
    std::set<std::string> failingNames;
};

}  // namespace kvwexel
