#include "engine/core/Paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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
}  // namespace

void Paths::SetDataDir(const std::filesystem::path& dir) { ChosenDir() = Ensure(std::filesystem::absolute(dir)); }

std::filesystem::path Paths::DataDir() {
    auto& dir = ChosenDir();
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("Velomar", "Shardlands")) {
            dir = pref;
            SDL_free(pref);
        } else {
            dir = std::filesystem::temp_directory_path() / "shardlands";
        }
    }
    return Ensure(dir);
}

std::filesystem::path Paths::PersistentDataPath() { return Ensure(DataDir() / "persistent"); }
std::filesystem::path Paths::TemporaryCachePath() { return Ensure(DataDir() / "cache"); }
std::filesystem::path Paths::PreferencesFile() { return DataDir() / "prefs.json"; }

bool WriteFileAtomic(const std::filesystem::path& file, const std::string& contents) {
    const std::filesystem::path tmp = file.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("cannot write " + tmp.string());
        return false;
    }
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            Log::Warning("write failed for " + tmp.string());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        Log::Warning("flush failed for " + tmp.string());
        return false;
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        ::unlink(tmp.c_str());
        Log::Warning("rename failed for " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine
