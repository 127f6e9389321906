// On Linux the per-user store is a settings file too.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "kv_wexel/platform/file_run_store.h"
#include "kv_wexel/platform/store_file.h"

namespace kvwexel {

namespace {

std::string HomeFolder() {
    // An empty HOME counts as unset. Next comes the user's entry in the password database, and
    // last the current folder, where the path depends on where the program was started.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return ".";
}

}  // namespace

std::string DefaultStorePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty variable fails the test for '/' as well. With HOME=/root the folder is then
    // /root/.config.
    std::string folder = config && config[0] == '/' ? std::string(config) : HomeFolder() + "/.config";
    return folder + "/Korvane Community/KVWexel.reg";
}

std::unique_ptr<RunStore> OpenRunStore(const std::optional<std::string>& settingsFile) {
    return OpenFileRunStore(settingsFile.value_or(DefaultStorePath()));
}

}  // namespace kvwexel
