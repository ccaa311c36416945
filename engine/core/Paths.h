#pragma once
// Where the game keeps what it writes. Everything lives under one data folder: the player's own
// folder by default (the platform backend's preference path), or the folder given with --data-dir so that tests
// and tools never touch a player's real files.
#include <filesystem>
#include <string>

namespace engine {

class Paths {
public:
    static void SetDataDir(const std::filesystem::path& dir);     // creates it; call before anything is read
    static std::filesystem::path DataDir();                        // the chosen folder (created on first use); empty when none can be made
    static std::filesystem::path ExpectedDataDir();                // where the data folder is or should be (for messages)
    static std::filesystem::path PersistentDataPath();             // DataDir()/persistent: saves, icon cache
    static std::filesystem::path TemporaryCachePath();             // DataDir()/cache: screenshots to share
    static std::filesystem::path PreferencesFile();                // DataDir()/prefs.json

    // At start: checks that the data folder and its persistent folder are folders the game can
    // create files in, and takes the folder's lock (DataDir()/.lock) for the rest of the run, so
    // that a second game on the same folder cannot overwrite the first one's saves. Leftover
    // temporary files of writes cut off by a crash are removed. False with a message for the
    // player in `error` when the folder cannot be used or another game holds it.
    static bool Claim(std::string& error);
    static bool ClaimRefusedByLock();       // the last Claim failed because another game holds the lock

    // The folder of the running program, symlinks resolved (the system's own record of it, else
    // argv0 taken from the working folder); the installed game finds its content from here.
    static std::filesystem::path ExecutableDir(const char* argv0);
};

// Writes a file so that a crash or a full disk never leaves it half-written: the text goes to a
// temporary file of its own in the same folder ("<file>.tmp-XXXXXX"), is flushed to disk, and is
// renamed over the old file; then the folder is flushed. Returns false (and leaves the old file
// untouched) when any step fails, with the reason (the step, the file and the system's error
// text) in `error`, or in a warning line when no `error` is given.
bool WriteFileAtomic(const std::filesystem::path& file, const std::string& contents, std::string* error = nullptr);

}  // namespace engine
