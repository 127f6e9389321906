#include "sys/make_dirs.h"

#include "sys/fs.h"

namespace sys {

// Walks the cuts from the front, so a deep path costs no recursion: the
// text before each cut after the first, then the whole path, outermost first.
void MakeDirs(std::string_view path, MakeDirsCuts cuts) {
    const char* cutCharacters = cuts == MakeDirsCuts::AtSeparatorsAndDots ? "/\\." : "/\\";
    std::size_t cut = path.find_first_of(cutCharacters);
    if (cut == std::string_view::npos) return;
    while ((cut = path.find_first_of(cutCharacters, cut + 1)) != std::string_view::npos)
        MakeFolder(path.substr(0, cut));
    MakeFolder(path);
}

}  // namespace sys
