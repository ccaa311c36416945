// The door between two copies of the game on one data folder.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>
#include <string>

#include "engine/app/InstanceDoor.h"

namespace {

namespace fs = std::filesystem;

class InstanceDoorTest : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override {
        folder = fs::temp_directory_path() / ("door-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Serves `door` until one knock is answered (or two seconds pass), as the game's frames do.
    static std::string ServeOne(engine::InstanceDoor& door, const std::string& reply) {
        std::string seen;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            if (door.Serve([&](const std::string& request) {
                    seen = request;
                    return reply;
                }) > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return seen;
    }
    // Opens the door, and a second copy's "raise" gets this copy's "raised".
    void OpenAndAnswerAKnock(engine::InstanceDoor& door) {
        std::string error;
        ASSERT_TRUE(door.Open(folder, error)) << error;
        auto knock = std::async(std::launch::async, [&] { return engine::InstanceDoor::Knock(folder, "raise", 2000); });
        EXPECT_EQ(ServeOne(door, "raised"), "raise");
        EXPECT_EQ(knock.get(), "raised");
    }
};

TEST_F(InstanceDoorTest, ASecondCopyKnocksAndTheFirstAnswers) {
    engine::InstanceDoor door;
    OpenAndAnswerAKnock(door);
    // Only the same user may use it.
    struct stat st {};
    ASSERT_EQ(::stat(engine::InstanceDoor::PathIn(folder).c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    // Closed, the door is gone and nobody answers.
    door.Close();
    EXPECT_FALSE(fs::exists(engine::InstanceDoor::PathIn(folder)));
    EXPECT_EQ(engine::InstanceDoor::Knock(folder, "raise", 200), std::nullopt);
}

TEST_F(InstanceDoorTest, NoAnswerWithoutAFirstCopyOrFromACrashedOne) {
    EXPECT_EQ(engine::InstanceDoor::Knock(folder, "raise", 200), std::nullopt);
    // A crashed copy leaves its socket behind, with no one listening.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const std::string path = engine::InstanceDoor::PathIn(folder).string();
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
        ::close(fd);
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(engine::InstanceDoor::Knock(folder, "raise", 2000), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));   // refused at once, not timed out
    // The next first copy takes its place.
    engine::InstanceDoor door;
    OpenAndAnswerAKnock(door);
}

TEST_F(InstanceDoorTest, AFirstCopyThatDoesNotAnswerInTimeLeavesTheSecondToExplain) {
    engine::InstanceDoor door;
    std::string error;
    ASSERT_TRUE(door.Open(folder, error)) << error;
    // Busy (no frame served): the knock gives up after its time.
    EXPECT_EQ(engine::InstanceDoor::Knock(folder, "raise", 150), std::nullopt);
    // What it left waiting is answered and closed at the next frame without harm.
    EXPECT_EQ(door.Serve([](const std::string&) { return "raised"; }), 1);
}

TEST_F(InstanceDoorTest, AFolderTooLongForASocketHasNoDoor) {
    const fs::path deep = folder / std::string(120, 'd');
    fs::create_directories(deep);
    engine::InstanceDoor door;
    std::string error;
    EXPECT_FALSE(door.Open(deep, error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
    EXPECT_EQ(engine::InstanceDoor::Knock(deep, "raise", 200), std::nullopt);
}

}  // namespace
