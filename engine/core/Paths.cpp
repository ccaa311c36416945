#include "engine/core/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::filesystem::path& ChosenDir() {
    static std::filesystem::path dir;
    return dir;
}
std::filesystem::path Ensure(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}
bool& CustomDir() {     // --data-dir: everything in that one folder
    static bool custom = false;
    return custom;
}
bool& ClaimLocked() {   // the last Claim met another game's lock
    static bool locked = false;
    return locked;
}
}  // namespace

bool Paths::ClaimRefusedByLock() { return ClaimLocked(); }

void Paths::SetDataDir(const std::filesystem::path& dir) {
    ChosenDir() = Ensure(std::filesystem::absolute(dir));
    CustomDir() = true;
}

std::filesystem::path Paths::DataDir() {
    auto& dir = ChosenDir();
    // Without a usable home the game has no place of its own for saves: Claim says so. (A shared
    // temporary folder would be readable by everyone and emptied at the next start of the machine.)
    if (dir.empty()) {
        if (auto pref = Backend::Get().PreferencePath("Velomar", "Shardlands")) dir = *pref;
        else return {};
    }
    return Ensure(dir);
}

std::filesystem::path Paths::PersistentDataPath() { return Ensure(DataDir() / "persistent"); }

namespace {
// $NAME when it is an absolute path (as the XDG rules ask), else ~/<fallback>; the game's folder in it.
std::filesystem::path DesktopFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return std::filesystem::path(value) / "shardlands";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/") / fallback / "shardlands";
}
}  // namespace

std::filesystem::path Paths::ConfigDir() {
    return CustomDir() ? DataDir() : Ensure(DesktopFolder("XDG_CONFIG_HOME", ".config"));
}
std::filesystem::path Paths::CacheDir() {
    return CustomDir() ? DataDir() : Ensure(DesktopFolder("XDG_CACHE_HOME", ".cache"));
}
std::filesystem::path Paths::StateDir() {
    return CustomDir() ? DataDir() : Ensure(DesktopFolder("XDG_STATE_HOME", ".local/state"));
}
std::filesystem::path Paths::TemporaryCachePath() { return Ensure(CacheDir() / "cache"); }
std::filesystem::path Paths::PreferencesFile() { return ConfigDir() / "prefs.json"; }
std::filesystem::path Paths::LogFile() { return StateDir() / "shardlands.log"; }

int Paths::MoveToDesktopFolders(const std::filesystem::path& dataDir, const std::filesystem::path& configDir,
                                const std::filesystem::path& cacheDir) {
    namespace fs = std::filesystem;
    int moved = 0;
    // One file to its new place: a rename, or a copy and a removal across file systems; never over
    // a file that is there already.
    const auto move = [&moved](const fs::path& from, const fs::path& to) {
        std::error_code ec;
        if (!fs::is_regular_file(from, ec) || fs::exists(to, ec)) return;
        fs::create_directories(to.parent_path(), ec);
        fs::rename(from, to, ec);
        if (ec) {
            ec.clear();
            if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec) {
                fs::remove(to, ec);
                Log::Warning("could not move " + from.string() + " to " + to.string());
                return;
            }
            fs::remove(from, ec);
        }
        ++moved;
    };
    if (configDir != dataDir) move(dataDir / "prefs.json", configDir / "prefs.json");
    if (cacheDir != dataDir) {
        std::error_code ec;
        const fs::path oldCache = dataDir / "cache";
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(oldCache, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
        for (const fs::path& file : files) move(file, cacheDir / "cache" / fs::relative(file, oldCache, ec));
        // The old cache folder goes once it is empty (its empty subfolders with it).
        if (fs::is_directory(oldCache, ec)) {
            bool empty = true;
            for (auto it = fs::recursive_directory_iterator(oldCache, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                if (!it->is_directory(ec)) empty = false;
            if (empty) fs::remove_all(oldCache, ec);
        }
    }
    if (moved) Log::Info("moved " + std::to_string(moved) + " files of an earlier version to the desktop's folders");
    return moved;
}

std::filesystem::path Paths::ExecutableDir(const char* argv0) {
    std::error_code ec;
    // argv0 is only what the caller typed ("shardlands" when found on PATH): trust the system first.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) {
        // With neither source the result is an empty path, which callers must expect.
        if (!argv0 || !*argv0) return {};
        self = std::filesystem::weakly_canonical(std::filesystem::absolute(argv0, ec), ec);
        if (ec) return {};
    }
    return self.parent_path();
}

namespace {
// Whether a file can be created in `dir`; the reason when not.
bool CanCreateFilesIn(const std::filesystem::path& dir, std::string& reason) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        reason = "it is not a folder";
        return false;
    }
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        reason = "it is not a folder";
        return false;
    }
    // Making a real file tests what permission bits alone cannot show, such as a read-only disk.
    // mkostemp writes the final name into this string, so the unlink below removes the right file.
    std::string probe = (dir / ".probe-XXXXXX").string();
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Temporary files of WriteFileAtomic ("<name>.tmp-XXXXXX") left by a write that never finished.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const size_t at = name.rfind(".tmp-");
        // The 11 is 5 characters of ".tmp-" plus 6 random ones: "prefs.json.tmp-a1B2c3" has at =
        // 10 and size 21.
        if (at != std::string::npos && name.size() == at + 11 && entry.is_regular_file(ec)) leftovers.push_back(entry.path());
    }
    // Removal waits until the walk is over, so the folder does not change under the iterator.
    for (const auto& file : leftovers) std::filesystem::remove(file, ec);
}
}  // namespace

std::filesystem::path Paths::ExpectedDataDir() {
    if (!ChosenDir().empty()) return ChosenDir();
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = data && *data ? std::filesystem::path(data)
                                       : home && *home ? std::filesystem::path(home) / ".local" / "share"
                                                       : std::filesystem::path("~/.local/share");
    return base / "Velomar" / "Shardlands";
}

bool Paths::Claim(std::string& error) {
    ClaimLocked() = false;
    const std::filesystem::path dir = DataDir();
    std::string reason;
    if (dir.empty()) {
        error = "the data folder " + ExpectedDataDir().string() + " cannot be made (is the home folder writable?)";
        return false;
    }
    for (const auto& folder : {dir, dir / "persistent"}) {
        if (!CanCreateFilesIn(folder, reason)) {
            error = "the data folder " + folder.string() + " cannot be used: " + reason;
            return false;
        }
    }
    // The locks live as long as the process (or until another folder is claimed); the kernel lets
    // go of them when the process ends however it ends. The folder itself is locked, so deleting
    // its .lock file lets no second game in; the .lock file is locked as well, as earlier versions
    // of the game do.
    static int folderFd = -1, lockFd = -1;
    static std::filesystem::path locked;
    if ((folderFd >= 0 || lockFd >= 0) && locked != dir) {
        if (folderFd >= 0) ::close(folderFd);
        if (lockFd >= 0) ::close(lockFd);
        folderFd = lockFd = -1;
    }
    if (folderFd < 0) {
        const auto take = [&](int fd) {
            if (fd < 0) {
                error = "the data folder " + dir.string() + " cannot be locked: " + std::strerror(errno);
                return false;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int err = errno;
                ::close(fd);
                ClaimLocked() = err == EWOULDBLOCK;
                error = err == EWOULDBLOCK ? "another Shardlands is already running with the data folder " + dir.string()
                                           : "the data folder " + dir.string() + " cannot be locked: " + std::strerror(err);
                return false;
            }
            return true;
        };
        const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (!take(folder)) return false;
        const int file = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (!take(file)) {
            ::close(folder);
            return false;
        }
        folderFd = folder;
        lockFd = file;
        locked = dir;
    }
    RemoveLeftoverTemporaryFiles(dir);
    RemoveLeftoverTemporaryFiles(dir / "persistent");
    if (!CustomDir()) {
        MoveToDesktopFolders(dir, ConfigDir(), CacheDir());
        RemoveLeftoverTemporaryFiles(ConfigDir());
    }
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& file, const std::string& contents, std::string* error) {
    return WriteFileAtomic(file, contents, error, nullptr);
}

bool WriteFileAtomic(const std::filesystem::path& file, const std::string& contents, std::string* error,
                     const std::function<bool(std::string& why)>& stillReplace) {
    // Each write has a temporary file of its own, so two writers never share one half-written file.
    std::string tmp = file.string() + ".tmp-XXXXXX";
    auto fail = [&](const std::string& what, int err) {
        const std::string reason = what + ": " + std::strerror(err);
        if (error) *error = reason;
        else Log::Warning(reason);
        return false;
    };
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a file in " + file.parent_path().string(), errno);
    auto abandon = [&](const std::string& what) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(what, err);
    };
    if (::fchmod(fd, 0644) != 0) return abandon("cannot set the permissions of " + tmp);
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + tmp);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("cannot flush " + tmp);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot flush " + tmp, err);
    }
    if (std::string why; stillReplace && !stillReplace(why)) {
        ::unlink(tmp.c_str());
        if (error) *error = why;
        return false;
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace " + file.string(), err);
    }
    // The rename itself lives in the folder: flush the folder too, so a power cut keeps it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Backend::Get().FilesChanged();
    return true;
}

namespace {
FileIdentity IdentityFrom(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return id;
}
}  // namespace

bool IdentityOf(const std::filesystem::path& file, FileIdentity& identity) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    identity = IdentityFrom(st);
    return true;
}

FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes, std::string& error,
                               FileIdentity* identity) {
    bytes.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return FileReadResult::Missing;
        error = "cannot open " + file.string() + ": " + std::strerror(err);
        return FileReadResult::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = "cannot look at " + file.string() + ": " + std::strerror(errno);
        return FileReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = file.string() + " is not a regular file";
        return FileReadResult::NotRegular;
    }
    const auto tooLarge = [&] {
        error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        bytes.clear();
        bytes.shrink_to_fit();
        return FileReadResult::TooLarge;
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge();
    // A regular file never blocks; reading in pieces up to the limit catches one that grows meanwhile.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot read " + file.string() + ": " + std::strerror(errno);
            bytes.clear();
            return FileReadResult::Failed;
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (identity) *identity = IdentityFrom(st);
    return FileReadResult::Ok;
}

}  // namespace engine
