// The WebDAV answers that a server (or whoever answers for it) may send: read with a bounded XML
// parser that never overflows, expands or fetches anything, and an ETag that could carry a header
// of the server's choosing into our next request is refused.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/games/DavXml.h"
#include "platform/games/WebDavSlots.h"

using platform::DavProperties;
using platform::GameServicesStatus;
using platform::ReadPropfindAnswer;

namespace {

std::string Answer(const std::string& prefix, const std::string& props) {
    const std::string p = prefix.empty() ? "" : prefix + ":";
    const std::string ns = prefix.empty() ? "xmlns=\"DAV:\"" : "xmlns:" + prefix + "=\"DAV:\"";
    return "<?xml version=\"1.0\"?><" + p + "multistatus " + ns + "><" + p + "response><" + p + "href>/slots/</" + p +
           "href><" + p + "propstat><" + p + "prop>" + props + "</" + p + "prop></" + p + "propstat></" + p + "response></" + p +
           "multistatus>";
}

TEST(DavAnswerTest, PropertiesAreReadWhateverTheNamespacePrefix) {
    struct Case {
        const char* name;
        std::string xml;
        bool collection;
        std::string etag;
    };
    const Case cases[] = {
        {"D: prefix", Answer("D", "<D:resourcetype><D:collection/></D:resourcetype><D:getetag>\"abc\"</D:getetag>"), true, "\"abc\""},
        {"lp1 prefix", Answer("lp1", "<lp1:resourcetype/><lp1:getetag> W/\"x-1\" </lp1:getetag>"), false, "W/\"x-1\""},
        {"default namespace", Answer("", "<resourcetype><collection/></resourcetype>"), true, ""},
        {"escaped quotes", Answer("d", "<d:getetag>&quot;q&amp;1&quot;</d:getetag>"), false, "\"q&1\""},
        {"spaces in collection", Answer("D", "<D:resourcetype><D:collection" + std::string(60'000, ' ') + "/></D:resourcetype>"), true, ""},
        {"collection of another namespace", Answer("D", "<D:resourcetype><x:collection xmlns:x=\"urn:other\"/></D:resourcetype>"), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DavProperties props = ReadPropfindAnswer(c.xml);
        ASSERT_TRUE(props.ok) << props.error;
        EXPECT_EQ(props.collection, c.collection);
        EXPECT_EQ(props.etag, c.etag);
    }
}

TEST(DavAnswerTest, HostileAnswersAreRefusedWithAReason) {
    std::string deep = Answer("D", std::string(10'000, 'x'));
    deep.replace(deep.find(std::string(10'000, 'x')), 10'000, [] {
        std::string s;
        for (int i = 0; i < 5000; ++i) s += "<D:a>";
        for (int i = 0; i < 5000; ++i) s += "</D:a>";
        return s;
    }());
    const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><D:multistatus xmlns:D=\"DAV:\"><D:response>"
                               "<D:getetag>&c;</D:getetag></D:response></D:multistatus>";
    const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                 "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:getetag>&x;</D:getetag></D:response></D:multistatus>";
    struct Case {
        const char* name;
        std::string xml;
        const char* reason;
    };
    const Case cases[] = {
        {"an ETag of 100 KB", Answer("D", "<D:getetag>\"" + std::string(100'000, 'e') + "\"</D:getetag>"), "longer than"},
        {"nesting 5000 deep", deep, "nested deeper"},
        {"entities expanding", laughs, "document type"},
        {"an external entity", external, "document type"},
        {"not XML", "<html><body>Login</body", "not well-formed"},
        {"no response", "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"/>", "no DAV:response"},
        {"empty", "", "not well-formed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DavProperties props = ReadPropfindAnswer(c.xml);
        EXPECT_FALSE(props.ok);
        EXPECT_NE(props.error.find(c.reason), std::string::npos) << props.error;
        EXPECT_TRUE(props.etag.empty() || props.etag.size() <= 1024);
    }
}

TEST(DavAnswerTest, OnlyPrintableETagsAreSentBack) {
    for (const std::string& etag : {std::string("\"abc\""), std::string("W/\"1-2\""), std::string()}) EXPECT_TRUE(platform::IsSendableETag(etag)) << etag;
    for (const std::string& etag : {std::string("\"a\"\r\nX-Evil: 1"), std::string("\"a\nb\""), std::string("\"a\rb\""),
                                    std::string("\"a\tb\""), std::string("\"caf\xc3\xa9\"")})
        EXPECT_FALSE(platform::IsSendableETag(etag)) << etag;
}

// A WebDAV server on 127.0.0.1 that answers each method as it is told and records the requests.
class ScriptedDav {
public:
    struct Reply {
        int status = 200;
        std::string headers;   // extra header lines, each ending in \r\n
        std::string body;
    };
    std::map<std::string, Reply> replies;   // by method
    std::vector<std::string> requests;      // each whole request head

    ScriptedDav() {
        m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        ::listen(m_Listen, 8);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~ScriptedDav() {
        m_Stop = true;
        ::shutdown(m_Listen, SHUT_RDWR);
        ::close(m_Listen);
        m_Thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/slots/"; }
    std::vector<std::string> Requests() {
        std::lock_guard lock(m_Mutex);
        return requests;
    }

private:
    void Serve() {
        while (!m_Stop) {
            const int client = ::accept(m_Listen, nullptr, nullptr);
            if (client < 0) return;
            std::string in;
            char buffer[4096];
            size_t headEnd = std::string::npos;
            while (headEnd == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                in.append(buffer, static_cast<size_t>(n));
                headEnd = in.find("\r\n\r\n");
            }
            if (headEnd == std::string::npos) {
                ::close(client);
                continue;
            }
            const std::string head = in.substr(0, headEnd);
            size_t length = 0;
            if (const size_t at = head.find("Content-Length: "); at != std::string::npos) length = std::stoul(head.substr(at + 16));
            while (in.size() < headEnd + 4 + length) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                in.append(buffer, static_cast<size_t>(n));
            }
            const std::string method = head.substr(0, head.find(' '));
            {
                std::lock_guard lock(m_Mutex);
                requests.push_back(head);
            }
            Reply reply;
            if (auto it = replies.find(method); it != replies.end()) reply = it->second;
            else reply.status = 405;
            const std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\nContent-Length: " +
                                    std::to_string(reply.body.size()) + "\r\n" + reply.headers + "\r\n" + reply.body;
            for (size_t sent = 0; sent < out.size();) {
                const ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Mutex;
    std::thread m_Thread;
};

platform::WebDavSlots Slots(const std::string& url) {
    platform::WebDavSlots::Settings settings;
    settings.url = url;
    settings.timeoutSeconds = 5;
    return platform::WebDavSlots(settings);
}

// A server whose answers would have overflowed the stack of a regular expression, or whose ETag
// would have been pasted into If-Match with a line break: the game refuses, sends no write, and
// says why.
TEST(DavAnswerTest, ACraftedServerCannotCrashTheGameOrInjectAHeader) {
    struct Case {
        const char* name;
        ScriptedDav::Reply propfind, get;
        const char* reason;
    };
    const std::string slot = "#shardlands-slot {\"description\":\"d\",\"playedTimeMs\":1}\ntext";
    const Case cases[] = {
        {"an ETag of 100 KB", {207, "", Answer("D", "<D:getetag>\"" + std::string(100'000, 'e') + "\"</D:getetag>")}, {200, "", slot}, "longer than"},
        {"an ETag with a line break in the answer", {207, "", Answer("D", "<D:getetag>\"a\"&#13;&#10;X-Evil: 1</D:getetag>")}, {200, "", slot}, "control characters"},
        {"an ETag with a line break in the header", {207, "", Answer("D", "<D:getetag>\"a\"</D:getetag>")},
         {200, "ETag: \"a\"\x0bX-Evil: 1\r\n", slot}, "control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDav server;
        server.replies["PROPFIND"] = c.propfind;
        server.replies["GET"] = c.get;
        server.replies["PUT"] = {201, "", ""};
        const auto answer = Slots(server.Url()).Commit("game.userdata", "ours", {"d", 5});
        EXPECT_EQ(answer.status, GameServicesStatus::Failed);
        EXPECT_NE(answer.error.find(c.reason), std::string::npos) << answer.error;
        for (const std::string& request : server.Requests()) {
            EXPECT_NE(request.rfind("PUT", 0), 0u) << "a write was sent";
            EXPECT_EQ(request.find("X-Evil"), std::string::npos);
        }
    }
    // A collection answer with 60 KB of spaces in <D:collection/> signs in.
    ScriptedDav server;
    server.replies["PROPFIND"] = {207, "", Answer("D", "<D:resourcetype><D:collection" + std::string(60'000, ' ') + "/></D:resourcetype>")};
    std::string user, error;
    EXPECT_EQ(Slots(server.Url()).SignIn(user, error), GameServicesStatus::Success) << error;
}

// A server that accepts a write (201) but then does not hold it is a failed upload, never a saved one.
TEST(DavAnswerTest, AWriteTheServerDoesNotHoldAfterwardsIsAFailure) {
    const std::string theirs = "#shardlands-slot {\"description\":\"d\",\"playedTimeMs\":1}\nsomething else";
    struct Case {
        const char* name;
        ScriptedDav::Reply get;
    };
    const Case cases[] = {{"the read-back is refused", {500, "", ""}},
                          {"the read-back finds nothing", {404, "", ""}},
                          {"the read-back is another copy, no longer", {200, "", theirs}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDav server;
        server.replies["PROPFIND"] = {207, "", Answer("D", "<D:getetag>\"1\"</D:getetag>")};
        server.replies["GET"] = c.get;
        server.replies["PUT"] = {201, "", ""};
        const auto answer = Slots(server.Url()).Commit("game.userdata", "ours", {"d", 5});
        EXPECT_NE(answer.status, GameServicesStatus::Success);
        EXPECT_FALSE(answer.wroteOurs);
    }
}

}  // namespace
