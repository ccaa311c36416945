/*
 * Finds a folder by scanning the user-dirs file line by line until one assignment for the key
 * gives a usable path. A missing file, an absent key or only relative values all lead to the
 * fallback under the home folder.
 */
#include "platform/desktop/UserDirs.h"

#include <cstdlib>
#include <fstream>

namespace platform {

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path("/tmp");
}

std::filesystem::path UserFolder(const std::string& key, const std::string& fallback) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path file =
        (config && *config ? std::filesystem::path(config) : HomeFolder() / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string prefix = key + "=";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // For "$HOME/Music", substr(5) leaves "/Music". relative_path() drops the slash, since
        // joining an absolute path would discard the home folder.
        if (value.rfind("$HOME", 0) == 0) return HomeFolder() / std::filesystem::path(value.substr(5)).relative_path();
        if (!value.empty() && value.front() == '/') return value;
    }
    return HomeFolder() / fallback;
}

}  // namespace platform
