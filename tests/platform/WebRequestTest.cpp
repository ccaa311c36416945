// Web requests on their worker threads, against a server on this machine: what each kind of answer
// gives the owner, and that a request whose owner let go is freed once its worker ends (in the
// sanitizer build the leak checker is asked too, while the process still runs).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/WebRequest.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using platform::WebRequest;
using platform::WebRequestOptions;
using platform::WebResponse;

class WebRequestTest : public ::testing::Test {
protected:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool hold = false;                  // /held waits until this turns false
    std::string seenMethod, seenBody, seenAuth;

    void SetUp() override {
        server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Shard-Count", "  12 ");
            res.set_content("hello shards", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(10), [this] { return !hold; });
            res.set_content("held answer", "text/plain");
        });
        server.Put("/slot", [this](const httplib::Request& req, httplib::Response& res) {
            seenMethod = req.method;
            seenBody = req.body;
            seenAuth = req.get_header_value("Authorization");
            res.status = 201;
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override {
        Release();
        server.stop();
        thread.join();
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            hold = false;
        }
        released.notify_all();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Starts a request on its worker and waits (up to 5 s) for its answer, as an owner's frames would.
    WebResponse Fetch(WebRequestOptions options) {
        auto request = WebRequest::Start(std::move(options));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!request->done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(request->done()) << "no answer within 5 s";
        return request->done() ? request->response() : WebResponse{};
    }
};

TEST_F(WebRequestTest, EachKindOfAnswerReachesTheOwner) {
    struct Case {
        const char* path;
        bool ok;
        long status;
        bool tooLarge;
        std::string body, error;
    };
    const Case cases[] = {
        {"/page", true, 200, false, "hello shards", ""},
        {"/missing", false, 404, false, "no such page", "HTTP status 404"},
        {"/big", false, 200, true, "", "the answer is larger than 1000 bytes"},
    };
    for (const Case& c : cases) {
        WebRequestOptions options;
        options.url = Url(c.path);
        options.maxBytes = 1000;
        const WebResponse r = Fetch(options);
        EXPECT_EQ(r.ok, c.ok) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.tooLarge, c.tooLarge) << c.path;
        EXPECT_FALSE(r.timedOut) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
    }
    WebRequestOptions page;
    page.url = Url("/page");
    EXPECT_EQ(Fetch(page).headers["x-shard-count"], "12");   // names in lower case, values trimmed
}

TEST_F(WebRequestTest, APutSendsItsBodyAndBasicAuthentication) {
    WebRequestOptions options;
    options.url = Url("/slot");
    options.method = "PUT";
    options.body = "{\"coins\":5}";
    options.userName = "player";
    options.password = "s3cret";
    const WebResponse r = Fetch(options);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(seenMethod, "PUT");
    EXPECT_EQ(seenBody, "{\"coins\":5}");
    EXPECT_EQ(seenAuth, "Basic cGxheWVyOnMzY3JldA==");   // "player:s3cret"
}

TEST_F(WebRequestTest, ASlowServerEndsInATimeOut) {
    WebRequestOptions options;
    options.url = Url("/slow");
    options.timeoutSeconds = 0.3;
    const WebResponse r = Fetch(options);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.timedOut);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
}

TEST_F(WebRequestTest, ARequestItsOwnerDroppedIsFreedWhenItsWorkerEnds) {
    hold = true;
    std::weak_ptr<WebRequest> watch;
    {
        WebRequestOptions options;
        options.url = Url("/held");
        auto request = WebRequest::Start(options);
        watch = request;
    }   // the owner lets go while the server still holds the answer back
    EXPECT_FALSE(watch.expired()) << "the worker still holds its request";
    Release();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!watch.expired() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(watch.expired()) << "the finished worker did not free its request";
#if defined(__SANITIZE_ADDRESS__)
    // Every request so far has ended: nothing of theirs may be left unreachable.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the leak checker found leaks (see the report above)";
#endif
}

}  // namespace
