// Outputs compared byte for byte with files kept beside the tests. With
// KV_UPDATE_EXPECTED=1 the file is rewritten from the actual output instead:
// review the difference before committing it.
#pragma once

#include <filesystem>
#include <string>

namespace kvtest {

void ExpectMatchesFile(const std::filesystem::path& expectedFile, const std::string& actual);

}  // namespace kvtest
