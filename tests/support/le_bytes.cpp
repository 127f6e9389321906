/*
 * Splits integers by shifts, lowest byte first: Le16(258) gives 2, 1.
 */
#include "le_bytes.h"

namespace kvtest {

std::string Le16(std::uint32_t v) { return {char(v), char(v >> 8)}; }
std::string Le32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

}  // namespace kvtest
