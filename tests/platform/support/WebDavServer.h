#pragma once
// A real WebDAV server for tests: lighttpd with mod_webdav from Debian's packages, started on
// 127.0.0.1 with basic authentication (user "alice"), serving an empty folder "/slots/" from a
// temporary folder. And a relay that passes connections on to it, and can cut or hold an upload,
// to see what the client does when the server goes away or another computer writes first.
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

class WebDavServer {
public:
    static constexpr const char* kUser = "alice";
    static constexpr const char* kPassword = "s3cret-Pa55word";

    WebDavServer();
    ~WebDavServer();
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    // False with the reason when lighttpd or its WebDAV module is missing or will not start.
    bool Start(std::string& error);
    void Kill();                       // SIGKILL, as a server that goes away mid-request
    bool Restart(std::string& error);  // the same port and files

    int port() const { return m_Port; }
    std::string Url(int port = 0) const;   // "http://127.0.0.1:<port>/slots/" (the server's port by default)
    std::filesystem::path Folder() const { return m_Root / "docs" / "slots"; }   // what /slots/ serves

private:
    bool Launch(std::string& error);
    std::filesystem::path m_Root;
    int m_Port = 0;
    pid_t m_Pid = -1;
};

class Relay {
public:
    explicit Relay(int upstreamPort);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;
    int port() const { return m_Port; }

    // The next PUT: once `bodyBytes` of its body have gone on, `cut` runs (on the relay's thread)
    // and the connection is dropped on both sides.
    void CutNextPut(size_t bodyBytes, std::function<void()> cut);
    // The next request with this method ("PUT", "GET", ...): `before` runs (on the relay's
    // thread) before any of it goes on.
    void HoldNext(const std::string& method, std::function<void()> before);

private:
    void AcceptLoop();
    void Pump(int client);
    int m_Listen = -1;
    int m_Port = 0;
    int m_Upstream;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Mutex;
    size_t m_CutAfter = 0;
    std::function<void()> m_Cut, m_Hold;
    std::string m_HoldMethod;
    std::thread m_Acceptor;
    std::vector<std::thread> m_Connections;
};

}  // namespace platform_test
