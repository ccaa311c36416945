// The cloud slot on a real WebDAV server (lighttpd with mod_webdav, started on 127.0.0.1 for each
// test): sign-in, the round trip between two computers, the longer game winning races, a server
// that goes away mid-upload, and damaged slots read as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "platform/games/DesktopGameServices.h"
#include "platform/games/SecretStore.h"
#include "platform/games/SlotStore.h"
#include "platform/games/WebDavSlots.h"
#include "platform/net/WebRequest.h"
#include "platform/support/GameServicesHelpers.h"
#include "platform/support/WebDavServer.h"

namespace fs = std::filesystem;
using platform::CloudAccount;
using platform::DesktopGameServices;
using platform::GameServicesStatus;
using platform::SavedGameMetadata;
using platform::WebDavSlots;
using namespace platform_test;

namespace {

// Also the name of the file in the server's folder, which lets the tests inspect, delete or
// overwrite the slot behind the client's back.
constexpr const char* kSlot = "com.example.shardlands.userdata";

// A missing file reads as an empty string, so a check that some text is absent means something
// only once the file is known to be there.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class WebDavCloudTest : public ::testing::Test {
protected:
    WebDavServer server;

    void SetUp() override {
        std::string error;
        if (!server.Start(error)) GTEST_SKIP() << "no WebDAV server to test against: " << error;
        engine::Log::ClearErrors();
    }

    static CloudAccount Dav(const std::string& url, const std::string& user = WebDavServer::kUser) {
        CloudAccount account;
        account.kind = CloudAccount::Kind::WebDav;
        account.serverUrl = url;
        account.user = user;
        return account;
    }
    // A computer of the player's: game services with a password kept in memory.
    static std::unique_ptr<DesktopGameServices> Computer(const std::string& url,
                                                         const std::string& password = WebDavServer::kPassword) {
        DesktopGameServices::Options options;
        // Each services object gets a memory store of its own in place of the desktop's keyring.
        // Two computers in one test therefore share nothing but the server.
        options.openSecretStore = [](std::string& note) {
            note = "passwords in memory";
            return std::make_unique<platform::MemorySecretStore>();
        };
        options.webTimeoutSeconds = 10;
        auto services = std::make_unique<DesktopGameServices>(std::move(options));
        // SetPassword names no account, so the account has to be chosen first.
        services->UseAccount(Dav(url));
        services->SetPassword(password);
        return services;
    }
    // Slots used without the game services around them: calls block and return their status
    // directly. An empty url means the server's own address; tests pass a relay's address to put
    // it in between.
    WebDavSlots Direct(const std::string& url = "") const {
        WebDavSlots::Settings settings;
        settings.url = url.empty() ? server.Url() : url;
        settings.user = WebDavServer::kUser;
        settings.password = WebDavServer::kPassword;
        settings.timeoutSeconds = 10;
        return WebDavSlots(settings);
    }
};

TEST_F(WebDavCloudTest, UploadThenReadOnAnotherComputerGivesTheSameTextAndMetadata) {
    auto first = Computer(server.Url());
    ASSERT_TRUE(SignInAndWait(*first));
    EXPECT_EQ(first->UserName(), "alice");
    // A slot never written is reported as NotFound, not as a failure.
    EXPECT_EQ(ReadAndWait(*first, kSlot).opened, GameServicesStatus::NotFound);
    // 3,723,000 ms is 1 hour, 2 minutes and 3 seconds.
    const SavedGameMetadata meta{"2021-03-03 09:05:00", 3'723'000};
    ASSERT_EQ(CommitAndWait(*first, kSlot, "U2F2ZWQgZ2FtZQ==", meta), GameServicesStatus::Success);

    auto second = Computer(server.Url());
    ASSERT_TRUE(SignInAndWait(*second));
    const ReadResult read = ReadAndWait(*second, kSlot);
    EXPECT_EQ(read.opened, GameServicesStatus::Success);
    EXPECT_EQ(read.data.value_or("<none>"), "U2F2ZWQgZ2FtZQ==");
    EXPECT_EQ(read.meta.description, "2021-03-03 09:05:00");
    EXPECT_EQ(read.meta.playedTimeMs, 3'723'000);

    // What the server holds: the slot file, text and played time together.
    const auto stored = platform::DecodeSlotFile(ReadFile(server.Folder() / kSlot));
    EXPECT_EQ(stored.data, "U2F2ZWQgZ2FtZQ==");
    EXPECT_EQ(stored.meta.playedTimeMs, 3'723'000);
    // The password is in no log line and in nothing the server stored.
    for (const std::string& line : engine::Log::AllLines()) EXPECT_EQ(line.find(WebDavServer::kPassword), std::string::npos) << line;
    EXPECT_EQ(ReadFile(server.Folder() / kSlot).find(WebDavServer::kPassword), std::string::npos);
}

TEST_F(WebDavCloudTest, AWrongPasswordOrUserIsRefused) {
    struct Case {
        std::string user, password;
    };
    // A known user with a wrong password, an unknown user with the right one, and an empty
    // password.
    const Case cases[] = {{"alice", "wrong"}, {"mallory", WebDavServer::kPassword}, {"alice", ""}};
    for (const Case& c : cases) {
        WebDavSlots::Settings settings;
        settings.url = server.Url();
        settings.user = c.user;
        settings.password = c.password;
        WebDavSlots slots(settings);
        std::string user, error;
        EXPECT_EQ(slots.SignIn(user, error), GameServicesStatus::AuthFailed) << c.user << " " << error;
        EXPECT_EQ(error.find(WebDavServer::kPassword), std::string::npos);
        // Commit and Read are tried although sign-in failed: each has to report the refusal
        // itself.
        EXPECT_EQ(slots.Commit(kSlot, "x", {"d", 1}).status, GameServicesStatus::AuthFailed);
        EXPECT_EQ(slots.Read(kSlot).status, GameServicesStatus::AuthFailed);
    }
    EXPECT_FALSE(fs::exists(server.Folder() / kSlot));

    auto computer = Computer(server.Url(), "wrong");
    EXPECT_FALSE(SignInAndWait(*computer));
    EXPECT_FALSE(computer->IsSignedIn());
    // Here "wrong" is the password that was tried; a refused one must stay out of the log too.
    for (const std::string& line : engine::Log::AllLines()) EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
}

TEST_F(WebDavCloudTest, AFolderNotYetOnTheServerIsMadeAtSignIn) {
    auto computer = Computer(server.Url() + "Shardlands/");
    ASSERT_TRUE(SignInAndWait(*computer));
    EXPECT_TRUE(fs::is_directory(server.Folder() / "Shardlands"));
    EXPECT_EQ(CommitAndWait(*computer, kSlot, "text", {"d", 1}), GameServicesStatus::Success);
    EXPECT_TRUE(fs::exists(server.Folder() / "Shardlands" / kSlot));

    // A file is not a folder.
    std::ofstream(server.Folder() / "plain") << "a file";
    // The address names an existing regular file, so sign-in can neither use it as a folder nor
    // make one there, and must leave its contents alone.
    WebDavSlots file = Direct(server.Url() + "plain");
    std::string user, error;
    EXPECT_NE(file.SignIn(user, error), GameServicesStatus::Success);
    EXPECT_EQ(ReadFile(server.Folder() / "plain"), "a file");
}

TEST_F(WebDavCloudTest, NoServerListeningIsANetworkError) {
    // Read before Kill, so that the address below is one where a server was listening a moment
    // ago.
    const int port = server.port();
    server.Kill();
    WebDavSlots slots = Direct("http://127.0.0.1:" + std::to_string(port) + "/slots/");
    std::string user, error;
    EXPECT_EQ(slots.SignIn(user, error), GameServicesStatus::NetworkError) << error;
    EXPECT_EQ(slots.Read(kSlot).status, GameServicesStatus::NetworkError);
    EXPECT_EQ(slots.Commit(kSlot, "x", {"d", 1}).status, GameServicesStatus::NetworkError);
}

TEST_F(WebDavCloudTest, APlainHttpAddressOffThisComputerIsRefusedBeforeAnyRequest) {
    for (const std::string url : {"http://192.0.2.1:9/slots/", "http://cloud.example.com/dav/"}) {
        WebDavSlots slots = Direct(url);
        std::string user, error;
        // Failed, not NetworkError: the address itself is turned down, and the message has to
        // point the player to https.
        EXPECT_EQ(slots.SignIn(user, error), GameServicesStatus::Failed);
        EXPECT_NE(error.find("https"), std::string::npos) << error;
        EXPECT_EQ(slots.Commit(kSlot, "x", {"d", 1}).status, GameServicesStatus::Failed);
        EXPECT_EQ(slots.Read(kSlot).status, GameServicesStatus::Failed);
        auto computer = Computer(url);
        EXPECT_FALSE(SignInAndWait(*computer));
    }
}

TEST_F(WebDavCloudTest, TheServerStoppedMidUploadIsANetworkErrorAndLeavesTheOldSlot) {
    WebDavSlots direct = Direct();
    // The old game has 100 ms and the new one 200, so the longer-game rule would favour the
    // upload. If the old slot survives, it is because the upload was cut, not because it lost.
    ASSERT_EQ(direct.Commit(kSlot, "the old game", {"old", 100}).status, GameServicesStatus::Success);
    Relay relay(server.port());
    auto computer = Computer(server.Url(relay.port()));
    ASSERT_TRUE(SignInAndWait(*computer));
    bool cut = false;
    // The cut comes at 1 MiB of a 5 MiB body, so the server dies with the upload well under way.
    relay.CutNextPut(1u << 20, [&] {
        cut = true;
        server.Kill();
    });
    const std::string big(5u << 20, 'n');
    EXPECT_EQ(CommitAndWait(*computer, kSlot, big, {"new", 200}), GameServicesStatus::NetworkError);
    EXPECT_TRUE(cut) << "the upload never reached the server";

    std::string error;
    ASSERT_TRUE(server.Restart(error)) << error;
    // direct still has the address it was built with, so the restarted server has to answer on the
    // same port.
    const auto read = direct.Read(kSlot);
    EXPECT_EQ(read.status, GameServicesStatus::Success);
    EXPECT_EQ(read.data.value_or("<none>"), "the old game");
    EXPECT_EQ(read.meta.playedTimeMs, 100);
}

// Another computer writes between this one's read and its write: the conditional write is
// refused (412), and that real conflict is decided by the longer played time. An upload that kept
// the other copy says so (KeptOther), never success.
TEST_F(WebDavCloudTest, AWriteThatLosesTheRaceReadsAgainAndKeepsTheLongerGame) {
    struct Case {
        bool slotBefore;
        std::int64_t theirs;      // what the other computer writes in between
        std::string kept;
        GameServicesStatus status;
        int attempts;
    };
    const Case cases[] = {{true, 900, "theirs", GameServicesStatus::KeptOther, 1},
                          {true, 300, "ours", GameServicesStatus::Success, 2},
                          {false, 900, "theirs", GameServicesStatus::KeptOther, 1},   // If-None-Match refuses the second creator
                          {false, 300, "ours", GameServicesStatus::Success, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theirs);
        fs::remove(server.Folder() / kSlot);
        WebDavSlots direct = Direct();
        if (c.slotBefore) {
            ASSERT_EQ(direct.Commit(kSlot, "start", {"d", 100}).status, GameServicesStatus::Success);
        }
        Relay relay(server.port());
        WebDavSlots racing = Direct(server.Url(relay.port()));
        relay.HoldNext("PUT", [&] { ASSERT_TRUE(direct.Commit(kSlot, "theirs", {"d", c.theirs}).wroteOurs); });
        const auto answer = racing.Commit(kSlot, "ours", {"d", 500});
        EXPECT_EQ(answer.status, c.status) << answer.error;
        EXPECT_EQ(answer.wroteOurs, c.status == GameServicesStatus::Success);
        EXPECT_EQ(answer.attempts, c.attempts) << "the first write must have been refused";
        EXPECT_EQ(direct.Read(kSlot).data.value_or(""), c.kept);
    }
}

// With no other writer, a confirmed upload replaces the slot whatever its played time: the slot of
// a computer installed a month earlier, or one whose header claims a huge played time.
TEST_F(WebDavCloudTest, AnUploadReplacesTheSlotWhateverItsPlayedTime) {
    WebDavSlots direct = Direct();
    for (const std::int64_t held : {std::int64_t{30} * 24 * 3600 * 1000, INT64_MAX}) {
        ASSERT_EQ(direct.Commit(kSlot, "computer A", {"d", held}).status, GameServicesStatus::Success);
        const auto answer = direct.Commit(kSlot, "computer B", {"d", 24 * 3600 * 1000});
        EXPECT_EQ(answer.status, GameServicesStatus::Success) << answer.error;
        EXPECT_TRUE(answer.wroteOurs);
        EXPECT_EQ(direct.Read(kSlot).data.value_or(""), "computer B");
    }
}

// A program that writes without conditions (or a server that ignores them) lets a shorter game in
// right after this computer's write: the read-back sees it and writes the longer game again.
TEST_F(WebDavCloudTest, AShorterGameWrittenRightAfterOursIsSeenAndReplaced) {
    WebDavSlots direct = Direct();
    ASSERT_EQ(direct.Commit(kSlot, "start", {"d", 100}).status, GameServicesStatus::Success);
    Relay relay(server.port());
    WebDavSlots racing = Direct(server.Url(relay.port()));
    bool interrupted = false;
    // The GET hold is armed only from inside the PUT's callback. Commit reads the slot before it
    // writes, and a hold set up front would catch that first read instead of the read-back.
    relay.HoldNext("PUT", [&] {
        // Once our write is on its way, the read-back that follows it is held too.
        relay.HoldNext("GET", [&] {
            platform::WebRequestOptions put;
            put.url = server.Url() + kSlot;
            put.method = "PUT";
            put.userName = WebDavServer::kUser;
            put.password = WebDavServer::kPassword;
            // Properly encoded with 300 ms, so the read-back finds a valid slot that is simply
            // shorter than our 500 ms.
            put.body = platform::EncodeSlotFile("older computer", {"d", 300});
            interrupted = platform::WebRequest::Perform(put).ok;
        });
    });
    const auto answer = racing.Commit(kSlot, "ours", {"d", 500});
    // Proves that the unconditional write got through; without it the checks below could pass with
    // no interference at all.
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(answer.status, GameServicesStatus::Success) << answer.error;
    // One attempt for the first write and one for putting 500 ms back over the 300.
    EXPECT_EQ(answer.attempts, 2);
    const auto read = direct.Read(kSlot);
    EXPECT_EQ(read.data.value_or(""), "ours");
    EXPECT_EQ(read.meta.playedTimeMs, 500);
}

// Two computers uploading at once: the slot ends holding one whole copy, and only an upload whose
// copy the slot was seen holding says success; one that gave way did so to a longer game.
TEST_F(WebDavCloudTest, TwoComputersUploadingAtOnceReportWhatTheSlotHolds) {
    auto longer = Computer(server.Url());
    auto shorter = Computer(server.Url());
    ASSERT_TRUE(SignInAndWait(*longer));
    ASSERT_TRUE(SignInAndWait(*shorter));
    for (int round = 0; round < 12; ++round) {
        if (round % 2 == 0) fs::remove(server.Folder() / kSlot);   // racing to create it, or to replace it
        std::optional<GameServicesStatus> a, b;
        const std::string big(256u << 10, static_cast<char>('a' + round));
        shorter->CommitSlot(kSlot, "short " + big, {"d", 1000 + round}, [&](GameServicesStatus s) { b = s; });
        longer->CommitSlot(kSlot, "long " + big, {"d", 90'000 + round}, [&](GameServicesStatus s) { a = s; });
        while (!a || !b) {
            longer->Poll();
            shorter->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const ReadResult read = ReadAndWait(*shorter, kSlot);
        const bool holdsLong = read.data.value_or("") == "long " + big;
        const bool holdsShort = read.data.value_or("") == "short " + big;
        ASSERT_TRUE(holdsLong || holdsShort) << "round " << round << ": a torn or foreign copy";
        EXPECT_EQ(read.meta.playedTimeMs, holdsLong ? 90'000 + round : 1000 + round);
        EXPECT_EQ(holdsLong ? *a : *b, GameServicesStatus::Success) << "round " << round;
        EXPECT_NE(*a, GameServicesStatus::KeptOther) << "round " << round << ": the longer game gave way";
        if (*b == GameServicesStatus::KeptOther) {
            EXPECT_TRUE(holdsLong);
        }
        EXPECT_TRUE(*b == GameServicesStatus::Success || *b == GameServicesStatus::KeptOther) << ToString(*b);
    }
}

TEST_F(WebDavCloudTest, ASlotReplacedByGarbageOrAnEmptyFileIsReadAsItIs) {
    auto computer = Computer(server.Url());
    ASSERT_TRUE(SignInAndWait(*computer));
    // A fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string garbage(5u << 20, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    for (const std::string& contents : {garbage, std::string()}) {
        // Written straight into the server's folder, past the client and its encoding.
        std::ofstream(server.Folder() / kSlot, std::ios::binary | std::ios::trunc) << contents;
        const ReadResult read = ReadAndWait(*computer, kSlot);
        EXPECT_EQ(read.opened, GameServicesStatus::Success);
        // An empty file is still a slot: the read must hold an empty string, not lack a value as a
        // missing slot would.
        ASSERT_TRUE(read.data.has_value());
        EXPECT_EQ(read.data->size(), contents.size());
        // Compared inside EXPECT_TRUE, so a mismatch doesn't print 5 MiB of random bytes.
        EXPECT_TRUE(*read.data == contents);
        // With no metadata to be found in the contents, the description is empty and the played
        // time 0.
        EXPECT_EQ(read.meta.description, "");
        EXPECT_EQ(read.meta.playedTimeMs, 0);
    }
}

}  // namespace
