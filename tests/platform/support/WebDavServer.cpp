#include "platform/support/WebDavServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <utility>

extern char** environ;

namespace platform_test {
namespace fs = std::filesystem;

namespace {

int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

int ConnectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

WebDavServer::WebDavServer()
    : m_Root(fs::temp_directory_path() / ("webdav-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(reinterpret_cast<uintptr_t>(this) % 100000))) {}

WebDavServer::~WebDavServer() {
    Kill();
    std::error_code ec;
    fs::remove_all(m_Root, ec);
}

std::string WebDavServer::Url(int port) const {
    return "http://127.0.0.1:" + std::to_string(port ? port : m_Port) + "/slots/";
}

bool WebDavServer::Start(std::string& error) {
    if (!fs::exists("/usr/sbin/lighttpd")) {
        error = "lighttpd is not installed (scripts/install-deps.sh installs lighttpd and lighttpd-mod-webdav)";
        return false;
    }
    if (!fs::exists("/usr/lib/lighttpd/mod_webdav.so")) {
        error = "lighttpd's WebDAV module is not installed (scripts/install-deps.sh installs lighttpd-mod-webdav)";
        return false;
    }
    std::error_code ec;
    fs::remove_all(m_Root, ec);
    fs::create_directories(Folder());
    std::ofstream(m_Root / "users") << kUser << ":" << kPassword << "\n";
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_Port = FreePort();
        if (Launch(error)) return true;
    }
    return false;
}

bool WebDavServer::Restart(std::string& error) {
    Kill();
    for (int attempt = 0; attempt < 50; ++attempt) {   // the old socket may linger a moment
        if (Launch(error)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool WebDavServer::Launch(std::string& error) {
    const fs::path config = m_Root / "lighttpd.conf";
    std::ofstream(config, std::ios::trunc)
        << "server.document-root = \"" << (m_Root / "docs").string() << "\"\n"
        << "server.bind = \"127.0.0.1\"\n"
        << "server.port = " << m_Port << "\n"
        << "server.modules = (\"mod_webdav\", \"mod_auth\", \"mod_authn_file\")\n"
        << "server.errorlog = \"" << (m_Root / "error.log").string() << "\"\n"
        << "server.max-request-size = 65536\n"   // in kilobytes: room for the 5 MB slots of the tests
        << "server.stat-cache-engine = \"disable\"\n"   // the tests change files behind its back
        << "webdav.activate = \"enable\"\n"
        << "webdav.is-readonly = \"disable\"\n"
        << "auth.backend = \"plain\"\n"
        << "auth.backend.plain.userfile = \"" << (m_Root / "users").string() << "\"\n"
        << "auth.require = (\"/\" => (\"method\" => \"basic\", \"realm\" => \"slots\", \"require\" => \"valid-user\"))\n";
    const std::string configText = config.string();
    char* argv[] = {const_cast<char*>("lighttpd"), const_cast<char*>("-D"), const_cast<char*>("-f"),
                    const_cast<char*>(configText.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (m_Root / "stdout.log").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int rc = posix_spawn(&m_Pid, "/usr/sbin/lighttpd", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_Pid = -1;
        error = "cannot start lighttpd";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(m_Pid, nullptr, WNOHANG) == m_Pid) {
            m_Pid = -1;
            std::ifstream log(out);
            error = "lighttpd stopped at start: " + std::string(std::istreambuf_iterator<char>(log), {});
            return false;
        }
        if (const int fd = ConnectTo(m_Port); fd >= 0) {
            ::close(fd);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    error = "lighttpd did not answer on port " + std::to_string(m_Port);
    return false;
}

void WebDavServer::Kill() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGKILL);
    ::waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
}

Relay::Relay(int upstreamPort) : m_Upstream(upstreamPort) {
    m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_Port = ntohs(address.sin_port);
    ::listen(m_Listen, 16);
    m_Acceptor = std::thread([this] { AcceptLoop(); });
}

Relay::~Relay() {
    m_Stop = true;
    m_Acceptor.join();
    for (auto& connection : m_Connections) connection.join();
    ::close(m_Listen);
}

void Relay::CutNextPut(size_t bodyBytes, std::function<void()> cut) {
    std::lock_guard lock(m_Mutex);
    m_CutAfter = bodyBytes;
    m_Cut = std::move(cut);
}

void Relay::HoldNext(const std::string& method, std::function<void()> before) {
    std::lock_guard lock(m_Mutex);
    m_HoldMethod = method;
    m_Hold = std::move(before);
}

void Relay::AcceptLoop() {
    while (!m_Stop) {
        pollfd waiting{m_Listen, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) m_Connections.emplace_back([this, client] { Pump(client); });
    }
}

// One connection carries one request here (each of the client's requests opens its own), so the
// first bytes from the client say which request it is.
void Relay::Pump(int client) {
    const int upstream = ConnectTo(m_Upstream);
    if (upstream < 0) {
        ::close(client);
        return;
    }
    std::string head;             // the client's bytes until the end of the request's headers
    bool decided = false, isPut = false;
    std::function<void()> cut;
    size_t cutAfter = 0, bodySent = 0;
    char buffer[1 << 16];
    bool open = true;
    while (open && !m_Stop) {
        pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        if (::poll(fds, 2, 50) <= 0) continue;
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(upstream, buffer, sizeof buffer, 0);
            if (n <= 0 || !SendAll(client, buffer, static_cast<size_t>(n))) open = false;
        }
        if (open && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            std::string chunk(buffer, static_cast<size_t>(n));
            if (!decided) {
                head += chunk;
                const size_t end = head.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                decided = true;
                isPut = head.rfind("PUT ", 0) == 0;
                std::function<void()> hold;
                {
                    std::lock_guard lock(m_Mutex);
                    if (m_Hold && head.rfind(m_HoldMethod + " ", 0) == 0) hold = std::exchange(m_Hold, nullptr);
                    if (isPut) {
                        cut = std::exchange(m_Cut, nullptr);
                        cutAfter = m_CutAfter;
                    }
                }
                if (hold) hold();
                chunk = head.substr(0, end + 4);
                const std::string body = head.substr(end + 4);
                if (!SendAll(upstream, chunk.data(), chunk.size())) break;
                chunk = body;
            }
            if (cut) {
                const size_t room = cutAfter > bodySent ? cutAfter - bodySent : 0;
                if (chunk.size() >= room) {
                    SendAll(upstream, chunk.data(), room);
                    cut();
                    break;
                }
                bodySent += chunk.size();
            }
            if (!chunk.empty() && !SendAll(upstream, chunk.data(), chunk.size())) break;
        }
    }
    ::close(upstream);
    ::close(client);
}

}  // namespace platform_test
