// Little-endian integers as bytes, for files laid out by hand in the tests.
#pragma once

#include <cstdint>
#include <string>

namespace kvtest {

// Negative values give their two's complement bytes.
std::string Le16(std::uint32_t value);
std::string Le32(std::uint32_t value);

}  // namespace kvtest
