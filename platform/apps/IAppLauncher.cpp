/*
 * Opens web addresses and installed applications on a Linux desktop by starting helper programs,
 * without waiting for them. Addresses and ids are checked first; an id is then looked up as a
 * .desktop file in the standard application folders. The fake applies the same address check but
 * only records the request.
 */
#include "platform/apps/IAppLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"

// POSIX leaves this declaration to the program; Spawn passes it on so the child inherits our
// environment.
extern char** environ;

namespace platform {

// The id becomes part of a file name and a command argument: without a slash it cannot name
// another folder, and without a leading dash it cannot be read as an option.
bool IsValidAppId(const std::string& appId) {
    if (appId.empty() || appId.size() > 255 || appId[0] == '.' || appId[0] == '-') return false;
    for (char c : appId) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool IsOpenableUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // With a signed char, bytes from 0x80 up would be negative and fail the test; unsigned lets
    // UTF-8 text through.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

namespace {
// Starts a program with these arguments (no shell) and reaps it in the background; false when it
// could not be started at all.
bool Spawn(const std::vector<std::string>& args) {
    // The pointers borrow the strings in args, which outlive the spawn call; the list must end
    // with a null pointer.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Without waitpid the finished child would remain as a zombie. The loop retries when a signal
    // interrupts the wait.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}
}  // namespace

bool DesktopAppLauncher::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("not an address the browser may open: " + url);
        return false;
    }
    // Spawn reports only that a program started, so gio is tried when xdg-open cannot be started,
    // not when it fails later.
    if (Spawn({"xdg-open", url}) || Spawn({"gio", "open", url})) return true;
    engine::Log::Warning("no program to open " + url + " (install xdg-utils)");
    return false;
}

// The order is the priority: the user's own folder comes first, so its entries override the
// system's.
std::vector<std::string> DesktopAppLauncher::ApplicationFolders() {
    std::vector<std::string> out;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) out.push_back(std::string(dataHome) + "/applications");
    else if (const char* home = std::getenv("HOME"); home && *home) out.push_back(std::string(home) + "/.local/share/applications");
    std::string dirs = std::getenv("XDG_DATA_DIRS") && *std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "/usr/local/share:/usr/share";
    size_t start = 0;
    // "/a:/b" gives "/a", then "/b" from position 3. After a trailing colon start equals the size
    // and yields an empty piece, which is skipped like relative paths.
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && dir[0] == '/') out.push_back(dir + "/applications");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// An empty result means an invalid id, no entry, or a hidden one.
std::string DesktopAppLauncher::FindDesktopEntry(const std::string& appId) const {
    if (!IsValidAppId(appId)) return {};
    for (const auto& folder : ApplicationFolders()) {
        const std::filesystem::path entry = std::filesystem::path(folder) / (appId + ".desktop");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(entry, ec)) continue;
        // The first folder that has the id decides, as the desktop's launcher does: a Hidden
        // entry there means the app was removed for this user.
        std::ifstream in(entry);
        std::string line;
        while (std::getline(in, line))
            if (line == "Hidden=true") return {};
        return entry.string();
    }
    return {};
}

bool DesktopAppLauncher::IsInstalled(const std::string& appId) const { return !FindDesktopEntry(appId).empty(); }

bool DesktopAppLauncher::Launch(const std::string& appId) {
    const std::string entry = FindDesktopEntry(appId);
    if (entry.empty()) return false;
    // gio takes the path of the entry, gtk-launch the bare id.
    if (Spawn({"gio", "launch", entry}) || Spawn({"gtk-launch", appId})) return true;
    engine::Log::Warning("no program to start the desktop entry " + entry + " (install libglib2.0-bin)");
    return false;
}

// Refused addresses are not recorded, so opened holds only accepted ones, in call order.
bool FakeAppLauncher::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) return false;
    opened.push_back(url);
    return true;
}

bool FakeAppLauncher::Launch(const std::string& appId) {
    if (!IsInstalled(appId)) return false;
    launched.push_back(appId);
    return true;
}

}  // namespace platform
