#include "platform/share/IShareSheet.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <thread>

#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "platform/desktop/UserDirs.h"

extern char** environ;

namespace platform {
namespace {

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H-%M-%S", &local);
    return buffer;
}

// Opens the file with the desktop's default program: xdg-open with the path as its one argument,
// started directly (no shell, so no file name can become a command). Does not wait for the viewer.
void OpenWithDesktop(const std::string& opener, const std::filesystem::path& file) {
    const std::string path = file.string();
    char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, opener.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        engine::Log::Warning("share: no program to open " + path + " (" + opener + ": " + std::strerror(rc) + ")");
        return;
    }
    // The opener hands over to the viewer and ends; reap it so it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

std::filesystem::path DesktopShareSheet::PicturesFolder() { return UserFolder("XDG_PICTURES_DIR", "Pictures"); }

std::filesystem::path DesktopShareSheet::FreeName(const std::filesystem::path& folder, const std::string& stamp) {
    std::filesystem::path candidate = folder / ("Shardlands " + stamp + ".png");
    for (int n = 2; std::filesystem::exists(candidate); ++n) candidate = folder / ("Shardlands " + stamp + " (" + std::to_string(n) + ").png");
    return candidate;
}

ShareResult DesktopShareSheet::ShareFile(const std::filesystem::path& file) {
    ShareResult result;
    std::error_code ec;
    const std::filesystem::path folder = PicturesFolder() / "Shardlands";
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        result.error = "could not make " + folder.string() + ": " + ec.message();
        return result;
    }
    const std::filesystem::path target = FreeName(folder, Stamp());
    // copy_file with none refuses to replace a file that appeared meanwhile.
    if (!std::filesystem::copy_file(file, target, std::filesystem::copy_options::none, ec)) {
        result.error = "could not copy the picture to " + target.string() + ": " + ec.message();
        return result;
    }
    result.ok = true;
    result.placedAt = target;
    OpenWithDesktop(opener, target);
    return result;
}

LinkShare DesktopShareSheet::ShareLink(const std::string& /*title*/, const std::string& link) {
    return engine::Backend::Get().SetClipboardText(link) ? LinkShare::Copied : LinkShare::Failed;
}

LinkShare FakeShareSheet::ShareLink(const std::string& /*title*/, const std::string& link) {
    if (fails) return LinkShare::Failed;
    links.push_back(link);
    return LinkShare::Copied;
}

ShareResult FakeShareSheet::ShareFile(const std::filesystem::path& file) {
    ShareResult result;
    if (fails || !std::filesystem::exists(file)) {
        result.error = fails ? "the share sheet failed" : "no file " + file.string();
        return result;
    }
    shared.push_back(file);
    result.ok = true;
    return result;
}

}  // namespace platform
