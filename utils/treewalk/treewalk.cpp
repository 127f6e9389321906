#include "treewalk/treewalk.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sys/fs.h"

namespace {

bool IsSkippedFolder(const std::string& name) {
    return name.empty() || name.front() == '.' || name.back() == '_';
}

// Base names ending in "_" (wall_.bmp) mark files not meant for shipping;
// the test looks at the character before a four-character extension.
bool IsSkippedFile(const std::string& lowerName, const std::string& lowerExclude) {
    if (lowerName.find(lowerExclude) != std::string::npos) return true;
    return lowerName.size() >= 5 && lowerName[lowerName.size() - 5] == '_';
}

}  // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return lower;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && sys::EqualsIgnoreCase(text.substr(text.size() - ending.size()), ending);
}

int WalkTree(std::string_view folder, std::string_view pattern, std::string_view excludeText,
             const FileCallback& step) {
    std::string folderText(folder);
    auto entries = sys::FindEntries(folderText + "/" + std::string(pattern));
    if (!entries) return 0;
    std::string lowerExclude = ToLowerAscii(excludeText);
    for (const sys::FolderEntry& entry : *entries) {
        if (entry.isFolder) {
            if (!IsSkippedFolder(entry.name)) WalkTree(folderText + "\\" + entry.name, pattern, excludeText, step);
            continue;
        }
        std::string name = ToLowerAscii(entry.name);
        if (IsSkippedFile(name, lowerExclude)) continue;
        if (step({folderText + "/" + name, folderText + "/" + entry.name}) == 0) return 0;
    }
    return 1;
}

void FormatBounded(char* buffer, std::size_t size, const char* format, ...) {
    if (!buffer || size == 0) return;
    std::vector<char> scratch(65536);
    va_list args;
    va_start(args, format);
    std::vsnprintf(scratch.data(), scratch.size(), format, args);
    va_end(args);
    CopyBounded(buffer, scratch.data(), size);
}

void CopyBounded(char* buffer, const char* text, std::size_t size) {
    if (!buffer || !text || size == 0) return;
    std::size_t length = strnlen(text, size - 1);
    std::memcpy(buffer, text, length);
    std::memset(buffer + length, 0, size - length);
}

void MakeDirs(std::string_view path, MakeDirsCuts cuts) {
    const char* cutCharacters = cuts == MakeDirsCuts::AtSeparatorsAndDots ? "/\\." : "/\\";
    std::size_t cut = path.find_last_of(cutCharacters);
    if (cut == std::string_view::npos) return;
    MakeDirs(path.substr(0, cut), cuts);
    sys::MakeFolder(path);
}
