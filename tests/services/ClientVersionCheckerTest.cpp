#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <httplib.h>

#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "platform/Platform.h"
#include "platform/net/INetwork.h"
#include "src/services/ClientVersionChecker.h"

using platform::Platform;

namespace {

// A store page written the way the store lays out its "Current Version" row.
std::string StorePage(const std::string& version) {
    return "<html><body>... lots of page ...<div class=\"hAyfc\"><div class=\"BgcNfc\">Current Version</div>"
           "<span class=\"htlgb\"><div class=\"IQ1z0d\"><span class=\"htlgb\">" +
           version + "</span></div></span></div>" + std::string(200, ' ') + "</body></html>";
}

class VersionCheckTest : public EngineFixture {
protected:
    std::filesystem::path dir;
    ClientVersionChecker* checker = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("version-check-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Paths::SetDataDir(dir);
        engine::Prefs::Reload();
        Platform::UseFakes();
        checker = engine::Object::Create("Intro")->AddComponent<ClientVersionChecker>();
    }
    void TearDown() override {
        unsetenv("SHARDLANDS_STORE_DETAILS_URL");
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }
};

TEST(VersionNumbers, AreComparedFieldByFieldAsNumbersWithFewerFieldsTheSmaller) {
    struct Case { const char* a; const char* b; int order; };
    const Case cases[] = {
        {"1.0.9", "1.0.10", -1}, {"1.2.0", "1.2.0", 0}, {"1.2", "1.2.0", -1}, {"2.0", "1.99.99.99", 1},
        {"1.3.1", "1.3.0", 1},   {"10.0", "9.9", 1},    {"1.2.3.4", "1.2.3", 1},
    };
    for (const auto& c : cases) {
        auto a = ClientVersionChecker::ParseVersion(c.a), b = ClientVersionChecker::ParseVersion(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(ClientVersionChecker::CompareVersions(*a, *b), c.order) << c.a << " vs " << c.b;
    }
}

TEST(VersionNumbers, TextsThatAreNotTwoToFourNumericFieldsAreRefused) {
    for (const char* text : {"", "1", "1..2", "v1.2", "1.2.", ".1.2", "1.2.3.4.5", "1.-2", "1.2b", " 1.2", "1.2 ",
                             "1.9999999999", "1.123456", "Varies with device"})
        EXPECT_FALSE(ClientVersionChecker::ParseVersion(text)) << '"' << text << '"';
}

TEST(StorePage, TheVersionIsReadBetweenTheMarkers) {
    EXPECT_EQ(ClientVersionChecker::ReadStoreVersion(StorePage("1.4.2")), "1.4.2");
    EXPECT_EQ(ClientVersionChecker::ReadStoreVersion(StorePage("  2.0  ")), "2.0");
    EXPECT_FALSE(ClientVersionChecker::ReadStoreVersion("<html>no version here</html>"));
    EXPECT_FALSE(ClientVersionChecker::ReadStoreVersion("Current Version <span class=\"htlgb\">1.0</span>"));  // window past the end
    std::string huge(1u << 20, 'x');
    EXPECT_FALSE(ClientVersionChecker::ReadStoreVersion(huge));
}

// Each newer store version is offered until the player has seen it once; the start screen says
// when it has shown (a tap before the prompt means it never did).
TEST_F(VersionCheckTest, EachNewerStoreVersionIsAnnouncedUntilSeenOnce) {
    checker->SetInstalledVersion("1.2.0");
    struct Step { const char* store; bool announced; bool shown; };
    const Step steps[] = {
        {"1.2.0", false, false}, {"1.1.9", false, false},
        {"1.3.0", true, false},   // the player tapped before the prompt: never seen
        {"1.3.0", true, true},    // offered again, and seen
        {"1.3.0", false, false},  {"1.2.5", false, false}, {"1.3.1", true, true}, {"1..2", false, false},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(checker->CheckUpdate(s.store), s.announced) << s.store;
        if (s.shown) checker->MarkAnnounced();
    }
    EXPECT_EQ(engine::Prefs::GetString(ClientVersionChecker::VersionKey), "1.3.1");
}

// A store page naming a version beyond anything this game could be is not believed, and so never
// silences the real offers after it.
TEST_F(VersionCheckTest, AVersionNoReleaseCouldReachIsRefusedAndRecordsNothing) {
    checker->SetInstalledVersion("1.2.0");
    for (const char* store : {"999999999.999999999.999999999.999999999", "102.0", "1.100000", "5000.1"}) {
        EXPECT_FALSE(checker->CheckUpdate(store)) << store;
        checker->MarkAnnounced();
        EXPECT_FALSE(engine::Prefs::HasKey(ClientVersionChecker::VersionKey)) << store;
    }
    EXPECT_TRUE(checker->CheckUpdate("101.0"));
    EXPECT_TRUE(checker->CheckUpdate("1.99999"));
}

TEST_F(VersionCheckTest, InstalledBeforeItsNumericSuccessorIsAnnounced) {
    checker->SetInstalledVersion("1.0.9");
    EXPECT_TRUE(checker->CheckUpdate("1.0.10"));
}

TEST_F(VersionCheckTest, WithoutNetworkTheAnswerIsFalseAtOnceAndNothingIsAsked) {
    dynamic_cast<platform::FakeNetwork&>(Platform::Network()).reachability = platform::NetworkReachability::NotReachable;
    setenv("SHARDLANDS_STORE_DETAILS_URL", "http://127.0.0.1:1/", 1);
    int calls = 0;
    bool answer = true;
    checker->check([&](bool update) { ++calls, answer = update; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(checker->isChecking());
}

// The store page served on this machine.
class StoreServerTest : public VersionCheckTest {
protected:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string page = StorePage("9.0.0");
    int status = 200;
    int delayMs = 0;
    std::string askedPath;

    void SetUp() override {
        VersionCheckTest::SetUp();
        server.Get("/store/apps/details", [this](const httplib::Request& req, httplib::Response& res) {
            askedPath = req.path + "?id=" + req.get_param_value("id") + "&hl=" + req.get_param_value("hl");
            if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            res.status = status;
            res.set_content(page, "text/html");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        setenv("SHARDLANDS_STORE_DETAILS_URL", ("http://127.0.0.1:" + std::to_string(port) + "/store/apps/").c_str(), 1);
        checker->SetInstalledVersion("1.0.0");
    }
    void TearDown() override {
        server.stop();
        thread.join();
        VersionCheckTest::TearDown();
    }
    // Steps frames until the answer comes (or 5 s of real time pass); returns the answer.
    std::optional<bool> Ask() {
        std::optional<bool> answer;
        checker->check([&](bool update) { answer = update; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!answer && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return answer;
    }
};

TEST_F(StoreServerTest, ANewerStoreVersionIsAnnouncedFromAPageAnsweredOnTheWorker) {
    EXPECT_EQ(Ask(), std::optional<bool>(true));
    EXPECT_EQ(askedPath, "/store/apps/details?id=com.velomar.shardlands&hl=en");
    EXPECT_EQ(Ask(), std::optional<bool>(true));    // not seen yet: offered again
    checker->MarkAnnounced();
    EXPECT_EQ(Ask(), std::optional<bool>(false));   // announced once
}

TEST_F(StoreServerTest, FailuresAnswerFalse) {
    struct Case { const char* name; int status; std::string page; };
    const Case cases[] = {
        {"error status", 503, StorePage("9.0.0")},
        {"no markers", 200, "<html>maintenance</html>"},
        {"bad version", 200, StorePage("v9")},
        {"too large", 200, std::string(ClientVersionChecker::kMaxPageBytes + 10, 'x') + StorePage("9.0.0")},
    };
    for (const auto& c : cases) {
        status = c.status;
        page = c.page;
        EXPECT_EQ(Ask(), std::optional<bool>(false)) << c.name;
    }
}

TEST_F(StoreServerTest, ASlowStoreGivesFalseAfterTheTimeOut) {
    delayMs = 3000;
    const auto start = std::chrono::steady_clock::now();
    const auto answer = Ask();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_LT(seconds, 2.9);   // the 2 s time-out, not the server's 3 s
}

}  // namespace
