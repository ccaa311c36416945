#pragma once
// Where the game keeps what it writes. By default the desktop's usual folders: saves and the rest
// of the game's data in the data folder (the platform backend's preference path,
// ~/.local/share/Velomar/Shardlands), the preferences in $XDG_CONFIG_HOME/shardlands, caches in
// $XDG_CACHE_HOME/shardlands and the log in $XDG_STATE_HOME/shardlands. With --data-dir everything
// lives under that one folder, so that tests and tools never touch a player's real files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class Paths {
public:
    static void SetDataDir(const std::filesystem::path& dir);     // creates it; call before anything is read
    static std::filesystem::path DataDir();                        // the chosen folder (created on first use); empty when none can be made
    static std::filesystem::path ExpectedDataDir();                // where the data folder is or should be (for messages)
    static std::filesystem::path PersistentDataPath();             // DataDir()/persistent: saves, icon cache
    static std::filesystem::path TemporaryCachePath();             // the cache folder: screenshots to share
    static std::filesystem::path PreferencesFile();                // the config folder's prefs.json
    static std::filesystem::path LogFile();                        // the state folder's shardlands.log
    // The three desktop folders (created on first use); all DataDir() with --data-dir.
    static std::filesystem::path ConfigDir();
    static std::filesystem::path CacheDir();
    static std::filesystem::path StateDir();

    // Moves what an earlier version kept in the data folder (prefs.json, cache/) to the config and
    // cache folders, once: a file already at its new place is never replaced, and what cannot be
    // moved stays where it was. Returns the files moved. Claim runs it.
    static int MoveToDesktopFolders(const std::filesystem::path& dataDir, const std::filesystem::path& configDir,
                                    const std::filesystem::path& cacheDir);

    // At start: checks that the data folder and its persistent folder are folders the game can
    // create files in, and takes the folder's lock (flock on the folder and on DataDir()/.lock,
    // released by the kernel when the process ends) for the rest of the run, so
    // that a second game on the same folder cannot overwrite the first one's saves. Leftover
    // temporary files of writes cut off by a crash are removed, and an earlier version's files are
    // moved to the desktop's folders (MoveToDesktopFolders). False with a message for the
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
// The same, asking `stillReplace` between the flush and the rename; when it says no (and why, in
// its argument) the temporary file is removed, the old file stays and the result is false.
bool WriteFileAtomic(const std::filesystem::path& file, const std::string& contents, std::string* error,
                     const std::function<bool(std::string& why)>& stillReplace);

// Which file a name stood for when it was read: a file replaced or rewritten since has another.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Reading a file that comes from outside (a save, a cloud folder's slot, the preferences): opened
// without waiting (a FIFO or a device never blocks the reader), read only when it is a regular
// file (through a symlink too), and never beyond `maxBytes`, in pieces, so a huge or endless file
// costs neither the memory nor the time. `error` names the file and what was wrong.
enum class FileReadResult { Ok, Missing, NotRegular, TooLarge, Failed };
FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& error,
                               FileIdentity* identity = nullptr);
// The identity of the file a name stands for now; false when there is none.
bool IdentityOf(const std::filesystem::path& file, FileIdentity& identity);

}  // namespace engine
