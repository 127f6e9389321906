#include "sys/make_dirs.h"

#include "sys/fs.h"

namespace sys {

void MakeDirs(std::string_view path, MakeDirsCuts cuts) {
    const char* cutCharacters = cuts == MakeDirsCuts::AtSeparatorsAndDots ? "/\\." : "/\\";
    std::size_t cut = path.find_last_of(cutCharacters);
    if (cut == std::string_view::npos) return;
    MakeDirs(path.substr(0, cut), cuts);
    MakeFolder(path);
}

}  // namespace sys
