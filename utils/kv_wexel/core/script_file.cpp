/*
 * Writes a script with a single fwrite and turns a failure into a message for the user.
 * WriteScriptFile does not repeat the length check, so callers run CheckScriptLength first.
 */
#include "kv_wexel/core/script_file.h"

#include <cstdio>
#include <utility>

#include "kv_wexel/core/script_words.h"
#include "sys/fs.h"

namespace kvwexel {

namespace {

bool WriteAll(const std::string& scriptPath, const std::string& text) {
    // Binary mode keeps the CR LF already in the text; Windows text mode would write CR CR LF.
    sys::File file = sys::OpenRegularFile(scriptPath, "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // CloseFile stands first so that it runs even after a short write, and because buffered bytes
    // may fail only on closing.
    return sys::CloseFile(std::move(file)) && written;
}

}  // namespace

Outcome CheckScriptLength(const std::string& scriptPath, const std::string& text) {
    if (text.size() <= kMaxScriptLength) return Outcome::Success();
    return Outcome::Fail("The batch file " + scriptPath + " would be " + std::to_string(text.size()) +
                         " characters long;\nat most " + std::to_string(kMaxScriptLength) +
                         " are allowed.\nPlease use shorter paths.");
}

Outcome WriteScriptFile(const std::string& scriptPath, const std::string& text) {
    if (WriteAll(scriptPath, text)) return Outcome::Success();
    return Outcome::Fail("Couldn't open batch file " + scriptPath + " for writing");
}

}  // namespace kvwexel
