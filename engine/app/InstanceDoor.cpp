#include "engine/app/InstanceDoor.h"

#include <cerrno>
#include <cstring>

#if defined(__EMSCRIPTEN__)
namespace engine {
// A page has one copy of the game per tab and no folder to share: no door.
bool InstanceDoor::Open(const std::filesystem::path&, std::string& error) {
    error = "no door between copies of the game in a page";
    return false;
}
void InstanceDoor::Close() {}
int InstanceDoor::Serve(const std::function<std::string(const std::string&)>&) { return 0; }
std::optional<std::string> InstanceDoor::Knock(const std::filesystem::path&, const std::string&, int) { return std::nullopt; }
}  // namespace engine
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>

namespace engine {
namespace {

constexpr size_t kMaxLine = 256;

bool Address(const std::filesystem::path& path, sockaddr_un& out) {
    std::memset(&out, 0, sizeof out);
    out.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof out.sun_path) return false;
    std::memcpy(out.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// One line (without its newline) from `fd` within `timeoutMs`; nothing on a timeout, an error or
// a line that is too long.
std::optional<std::string> ReadLine(int fd, int timeoutMs) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.size() <= kMaxLine) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') return line;
            line += buffer[i];
        }
    }
    return std::nullopt;
}

bool SendLine(int fd, const std::string& text) {
    const std::string line = text + "\n";
    size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool InstanceDoor::Open(const std::filesystem::path& folder, std::string& error) {
    Close();
    const std::filesystem::path path = PathIn(folder);
    sockaddr_un address;
    if (!Address(path, address)) {
        error = "the path " + path.string() + " is too long for a socket";
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    // Whoever holds the folder's lock owns the door: one left by a copy that crashed goes first.
    ::unlink(path.c_str());
    // Only this user may knock: the socket keeps no rights for others (and Serve checks who knocks).
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
        ::listen(fd, 4) != 0) {
        error = "the door " + path.string() + " cannot be opened: " + std::strerror(errno);
        ::unlink(path.c_str());
        ::close(fd);
        return false;
    }
    m_Fd = fd;
    m_Path = path;
    return true;
}

void InstanceDoor::Close() {
    if (m_Fd < 0) return;
    ::close(m_Fd);
    ::unlink(m_Path.c_str());
    m_Fd = -1;
    m_Path.clear();
}

int InstanceDoor::Serve(const std::function<std::string(const std::string&)>& answer) {
    int answered = 0;
    while (m_Fd >= 0) {
        const int client = ::accept4(m_Fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR) continue;
            break;   // none waiting (EAGAIN), or the door broke: try again next frame
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool sameUser = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
        // The knocking copy sends its line as soon as it is in; wait only briefly for it.
        if (sameUser) {
            if (auto request = ReadLine(client, 200)) {
                SendLine(client, answer(*request));
                ++answered;
            }
        }
        ::close(client);
    }
    return answered;
}

std::optional<std::string> InstanceDoor::Knock(const std::filesystem::path& folder, const std::string& request, int timeoutMs) {
    sockaddr_un address;
    if (!Address(PathIn(folder), address)) return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> reply;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && SendLine(fd, request))
        reply = ReadLine(fd, timeoutMs);
    ::close(fd);
    return reply;
}

}  // namespace engine
#endif
