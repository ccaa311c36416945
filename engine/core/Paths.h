#pragma once
// Where the game keeps what it writes. Everything lives under one data folder: the player's own
// folder by default (SDL's preference path), or the folder given with --data-dir so that tests
// and tools never touch a player's real files.
#include <filesystem>

namespace engine {

class Paths {
public:
    static void SetDataDir(const std::filesystem::path& dir);     // creates it; call before anything is read
    static std::filesystem::path DataDir();                        // the chosen folder (created on first use)
    static std::filesystem::path PersistentDataPath();             // DataDir()/persistent: saves, icon cache
    static std::filesystem::path TemporaryCachePath();             // DataDir()/cache: screenshots to share
    static std::filesystem::path PreferencesFile();                // DataDir()/prefs.json
};

// Writes a file so that a crash or a full disk never leaves it half-written: the text goes to a
// temporary file in the same folder, is flushed to disk, and is renamed over the old file.
// Returns false (and leaves the old file untouched) when any step fails.
bool WriteFileAtomic(const std::filesystem::path& file, const std::string& contents);

}  // namespace engine
