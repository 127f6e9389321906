// The .vsc form of a table, for tests: "CVSC" and every byte XORed with the key.
#pragma once

#include <string>

#include "kvcsv/vsc_file.h"

namespace kvtest {

inline std::string Scrambled(const std::string& table) {
    std::string out(kVscMagic, sizeof kVscMagic);
    for (char c : table) out += char(static_cast<unsigned char>(c) ^ kVscKey);
    return out;
}

}  // namespace kvtest
