#pragma once
// The player's own folders on a Linux desktop, as the XDG user-dirs file names them.
#include <filesystem>
#include <string>

namespace platform {

// $HOME, or /tmp when it is not set.
std::filesystem::path HomeFolder();

// The folder that the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs)
// gives for `key` (for example "XDG_PICTURES_DIR"), where "$HOME" may begin the quoted path; else
// ~/`fallback`.
std::filesystem::path UserFolder(const std::string& key, const std::string& fallback);

}  // namespace platform
