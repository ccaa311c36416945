// The cloud slot kept in a folder: the file format, sign-in, the round trip through the desktop
// game services, uploads replacing the slot and the longer game winning a real conflict, what is
// not a regular file, and writes that a killed game cannot tear.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Paths.h"
#include "platform/games/DesktopGameServices.h"
#include "platform/games/FolderSlots.h"
#include "platform/games/SecretStore.h"
#include "platform/games/SlotStore.h"
#include "platform/support/GameServicesHelpers.h"

namespace fs = std::filesystem;
using platform::CloudAccount;
using platform::DecodeSlotFile;
using platform::DesktopGameServices;
using platform::EncodeSlotFile;
using platform::FolderSlots;
using platform::GameServicesStatus;
using platform::SavedGameMetadata;
using platform::SlotContents;
using namespace platform_test;

namespace {

constexpr const char* kSlot = "com.example.shardlands.userdata";

class FolderCloudTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("folder-cloud-" + std::to_string(::getpid()));
    fs::path cloud = root / "Sync" / "Shardlands";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(cloud);
        fs::create_directories(root / "config");
        // DefaultFolder depends on HOME and on user-dirs.dirs in XDG_CONFIG_HOME, so both point
        // into the test's root and the default cloud folder is made there.
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root);
    }
    static CloudAccount Folder(const fs::path& folder) {
        CloudAccount account;
        account.kind = CloudAccount::Kind::Folder;
        account.folder = folder;
        return account;
    }
};

TEST(SlotFileTest, MetadataAndTextComeBackAsWritten) {
    struct Case {
        std::string data;
        SavedGameMetadata meta;
    };
    // The cases cover text with line breaks and with a zero byte (the length 10 is given because a
    // plain literal would end at the zero), a description whose line break must not end the header
    // line, a negative time, and 9'000'000'000'000 ms, which does not fit in 32 bits.
    const Case cases[] = {
        {"QUJDREVGR0g=", {"2021-03-03 09:05:00", 5'400'000}},
        {"", {"", 0}},
        {"first line\nsecond line\n", {"a \"quoted\"\nline break", 1}},
        {std::string("nul\0inside", 10), {"Ünïcødé 한국어", -7}},
        {std::string(100'000, 'x'), {"long", 9'000'000'000'000}},
    };
    for (const Case& c : cases) {
        const std::string file = EncodeSlotFile(c.data, c.meta);
        EXPECT_EQ(std::count(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.find('\n')), '\n'), 0);
        const auto back = DecodeSlotFile(file);
        EXPECT_EQ(back.data, c.data);
        EXPECT_EQ(back.meta.description, c.meta.description);
        EXPECT_EQ(back.meta.playedTimeMs, c.meta.playedTimeMs);
    }
}

// A header counts only when its JSON holds a text description and a whole played time that fits in
// int64, and a line end follows it. If one of these is not met, the whole file, header line
// included, becomes the data, with an empty description and a time of 0.
TEST(SlotFileTest, AFileWithoutItsHeaderIsReadAsItStands) {
    const std::string cases[] = {
        "",
        "QUJDREVGR0g=",
        "#shardlands-slot not json\nrest",
        "#shardlands-slot {\"description\":3,\"playedTimeMs\":1}\nrest",
        "#shardlands-slot {\"description\":\"x\"}\nrest",
        "#shardlands-slot {\"description\":\"x\",\"playedTimeMs\":1.5}\nrest",
        "#shardlands-slot {\"description\":\"x\",\"playedTimeMs\":9223372036854775808}\nrest",   // past int64
        "#shardlands-slot {\"description\":\"x\",\"playedTimeMs\":1}",   // no line end: no header
        std::string("\x89\x00\xff garbage", 11),
    };
    for (const std::string& bytes : cases) {
        const auto back = DecodeSlotFile(bytes);
        EXPECT_EQ(back.data, bytes);
        EXPECT_EQ(back.meta.description, "");
        EXPECT_EQ(back.meta.playedTimeMs, 0);
    }
}

// Another device's description in bytes that are not UTF-8 costs the description's letters, never
// the slot: the text and the played time come through.
TEST(SlotFileTest, ADescriptionThatIsNotUtf8KeepsTheSlotReadable) {
    const SlotContents back = DecodeSlotFile("#shardlands-slot {\"description\":\"K\xf6ln \xff\",\"playedTimeMs\":42}\nthe text");
    EXPECT_EQ(back.data, "the text");
    EXPECT_EQ(back.meta.playedTimeMs, 42);
    EXPECT_EQ(back.meta.description, "K\xc3\xb6ln \xc3\xbf");
}

// Names become file names in the cloud folder, so path separators, a leading dot, spaces, percent
// signs and non-ASCII bytes are refused. The length limit is 200 characters: 200 pass and 201 do
// not.
TEST(SlotFileTest, SlotNamesArePlainFileNames) {
    const std::pair<std::string, bool> cases[] = {
        {"com.example.shardlands.userdata", true}, {"slot_1-A", true}, {"", false},
        {".hidden", false}, {"..", false}, {"../escape", false}, {"a/b", false},
        {"a b", false}, {"a\\b", false}, {std::string(201, 'a'), false}, {std::string(200, 'a'), true},
        {"caf\xc3\xa9", false}, {"x%2f", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(platform::IsValidSlotName(name), valid) << name;
}

TEST_F(FolderCloudTest, UploadThenReadGivesTheSameTextAndMetadata) {
    DesktopGameServices services;
    services.UseAccount(Folder(cloud));
    ASSERT_TRUE(SignInAndWait(services));
    EXPECT_TRUE(services.IsSignedIn());
    EXPECT_NE(services.UserName(), "");

    // Signing in does not make the slot: until the first upload a read answers NotFound.
    EXPECT_EQ(ReadAndWait(services, kSlot).opened, GameServicesStatus::NotFound);
    const SavedGameMetadata meta{"2021-03-03 09:05:00", 3'723'000};
    EXPECT_EQ(CommitAndWait(services, kSlot, "U2F2ZWQgZ2FtZQ==", meta), GameServicesStatus::Success);
    EXPECT_TRUE(fs::exists(cloud / kSlot));

    // A second computer (another services object) reading the same folder.
    DesktopGameServices other;
    other.UseAccount(Folder(cloud));
    ASSERT_TRUE(SignInAndWait(other));
    const ReadResult read = ReadAndWait(other, kSlot);
    EXPECT_EQ(read.opened, GameServicesStatus::Success);
    ASSERT_TRUE(read.data.has_value());
    EXPECT_EQ(*read.data, "U2F2ZWQgZ2FtZQ==");
    EXPECT_EQ(read.meta.description, "2021-03-03 09:05:00");
    EXPECT_EQ(read.meta.playedTimeMs, 3'723'000);
    // Only the slot is left in the folder: no probe or temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(cloud), fs::directory_iterator{}), 1);
}

// The player confirmed replacing the cloud copy: an upload replaces it, whatever its played time
// (a computer installed later than another has played for less time since its first start).
TEST_F(FolderCloudTest, AnUploadReplacesTheSlot) {
    DesktopGameServices services;
    services.UseAccount(Folder(cloud));
    ASSERT_TRUE(SignInAndWait(services));
    struct Step {
        std::string data;
        std::int64_t played;
    };
    const Step steps[] = {{"first", 1000}, {"longer", 5000}, {"shorter", 4999}, {"same", 4999}, {"zero", 0}};
    for (const Step& step : steps) {
        EXPECT_EQ(CommitAndWait(services, kSlot, step.data, {"d", step.played}), GameServicesStatus::Success);
        const ReadResult read = ReadAndWait(services, kSlot);
        ASSERT_TRUE(read.data.has_value());
        EXPECT_EQ(*read.data, step.data);
        EXPECT_EQ(read.meta.playedTimeMs, step.played);
    }
    // A slot whose header claims a huge played time takes the upload as well.
    std::ofstream(cloud / kSlot, std::ios::binary | std::ios::trunc) << EncodeSlotFile("garbage", {"d", INT64_MAX});
    EXPECT_EQ(CommitAndWait(services, kSlot, "mine", {"d", 10}), GameServicesStatus::Success);
    EXPECT_EQ(ReadAndWait(services, kSlot).data.value_or(""), "mine");
}

// Only a copy that arrives between our read and our write (a sync client bringing another
// computer's upload) is a conflict: there the longer game is kept, and an upload that kept the
// other copy says so instead of success.
TEST_F(FolderCloudTest, ACopyArrivingDuringTheUploadIsAConflictTheLongerGameWins) {
    struct Case {
        const char* name;
        bool slotBefore;          // a slot existed before the upload
        std::int64_t theirs;      // the copy that arrives meanwhile
        GameServicesStatus status;
        std::string kept;
    };
    const Case cases[] = {
        {"a longer game arrives", true, 900, GameServicesStatus::KeptOther, "theirs"},
        {"a shorter game arrives", true, 300, GameServicesStatus::Success, "ours"},
        {"a longer game is the first copy", false, 900, GameServicesStatus::KeptOther, "theirs"},
        {"a shorter game is the first copy", false, 300, GameServicesStatus::Success, "ours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(cloud / kSlot);
        if (c.slotBefore) std::ofstream(cloud / kSlot, std::ios::binary) << EncodeSlotFile("old", {"d", 100});
        FolderSlots slots(cloud);
        slots.SetBeforeReplace([&] { ASSERT_TRUE(engine::WriteFileAtomic(cloud / kSlot, EncodeSlotFile("theirs", {"d", c.theirs}))); });
        const auto answer = slots.Commit(kSlot, "ours", {"d", 500});
        EXPECT_EQ(answer.status, c.status) << answer.error;
        EXPECT_EQ(answer.wroteOurs, c.status == GameServicesStatus::Success);
        EXPECT_EQ(FolderSlots(cloud).Read(kSlot).data.value_or(""), c.kept);
        EXPECT_EQ(std::distance(fs::directory_iterator(cloud), fs::directory_iterator{}), 1) << "a temporary file was left";
    }
}

// What the slot's name stands for is read only when it is a regular file of at most 64 MB: a FIFO
// (as a hung network mount behaves), a device or a link to one fails at once, and a huge file is
// refused without being read whole. An upload replaces any of them but a folder.
TEST_F(FolderCloudTest, OnlyARegularFileOfBoundedSizeIsRead) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        GameServicesStatus read, commit;
    };
    const auto Failed = GameServicesStatus::Failed, Success = GameServicesStatus::Success;
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, Failed, Success},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Failed, Success},
        {"a sparse file of 1 GB", [](const fs::path& p) { std::ofstream(p).close(); fs::resize_file(p, 1ull << 30); }, Failed, Success},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, Failed, Failed},
        {"a link to a regular file", [this](const fs::path& p) {
             std::ofstream(root / "elsewhere", std::ios::binary) << EncodeSlotFile("linked", {"d", 5});
             fs::create_symlink(root / "elsewhere", p);
         }, Success, Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cloud / kSlot);
        c.make(cloud / kSlot);
        const auto started = std::chrono::steady_clock::now();
        const auto read = FolderSlots(cloud).Read(kSlot);
        EXPECT_EQ(read.status, c.read) << read.error;
        if (c.read != Success) {
            EXPECT_FALSE(read.error.empty());
        }
        const auto commit = FolderSlots(cloud).Commit(kSlot, "ours", {"d", 1});
        EXPECT_EQ(commit.status, c.commit) << commit.error;
        if (c.commit == Success) {
            EXPECT_EQ(FolderSlots(cloud).Read(kSlot).data.value_or(""), "ours");
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
}

TEST_F(FolderCloudTest, ASlotReplacedByGarbageOrAnEmptyFileIsReadAsItIs) {
    DesktopGameServices services;
    services.UseAccount(Folder(cloud));
    ASSERT_TRUE(SignInAndWait(services));
    std::mt19937 random(7);
    std::string garbage(5u << 20, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    for (const std::string& contents : {garbage, std::string()}) {
        std::ofstream(cloud / kSlot, std::ios::binary | std::ios::trunc) << contents;
        // A file that exists, even an empty one, is opened with Success; NotFound is the answer
        // for a slot that has no file.
        const ReadResult read = ReadAndWait(services, kSlot);
        EXPECT_EQ(read.opened, GameServicesStatus::Success);
        ASSERT_TRUE(read.data.has_value());
        EXPECT_EQ(read.data->size(), contents.size());
        EXPECT_TRUE(*read.data == contents);
        EXPECT_EQ(read.meta.playedTimeMs, 0);
        // A file without played time loses to any upload.
        EXPECT_EQ(CommitAndWait(services, kSlot, "fresh", {"d", 1}), GameServicesStatus::Success);
        EXPECT_EQ(ReadAndWait(services, kSlot).data.value_or(""), "fresh");
    }
}

TEST_F(FolderCloudTest, AFolderThatCannotBeWrittenRefusesTheSignIn) {
    std::ofstream(root / "a file") << "not a folder";
    const fs::path cases[] = {
        root / "a file" / "cloud",   // under a regular file: nobody, not even root, can make it
        root / "a file",
        root / "missing",            // a chosen folder that is not there (an unmounted sync folder)
        fs::path(),
    };
    for (const fs::path& folder : cases) {
        DesktopGameServices services;
        CloudAccount account = Folder(folder);
        if (folder.empty()) account.folder = root / "a file" / "x";
        services.UseAccount(account);
        EXPECT_FALSE(SignInAndWait(services)) << folder;
        std::string user, error;
        // SignInAndWait gives only yes or no, so the slots are asked directly for the AuthFailed
        // status and the error text.
        EXPECT_EQ(FolderSlots(account.folder).SignIn(user, error), GameServicesStatus::AuthFailed) << folder;
        EXPECT_NE(error, "") << folder;
        EXPECT_FALSE(services.IsSignedIn());
        EXPECT_EQ(CommitAndWait(services, kSlot, "x", {"d", 1}), GameServicesStatus::NotSignedIn);
        EXPECT_EQ(ReadAndWait(services, kSlot).opened, GameServicesStatus::NotSignedIn);
    }
    // A chosen folder that is missing is not created by the sign-in, unlike the default folder in
    // the next test.
    EXPECT_FALSE(fs::exists(root / "missing"));

    // The folder becomes unusable after the sign-in: the upload fails and says so.
    DesktopGameServices services;
    services.UseAccount(Folder(cloud));
    ASSERT_TRUE(SignInAndWait(services));
    // A regular file takes the folder's place, so the upload cannot get through by making the
    // folder again.
    fs::remove_all(cloud);
    std::ofstream(cloud) << "a file now";
    EXPECT_NE(CommitAndWait(services, kSlot, "x", {"d", 1}), GameServicesStatus::Success);
}

TEST_F(FolderCloudTest, TheDefaultFolderIsMadeOnTheFirstSignIn) {
    // The documents folder is read from user-dirs.dirs, with $HOME replaced by its value:
    // $HOME/Dokumente becomes root/home/Dokumente, and Shardlands/Cloud save is added below it.
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(DesktopGameServices::DefaultFolder(), root / "home" / "Dokumente" / "Shardlands" / "Cloud save");
    DesktopGameServices services;
    EXPECT_EQ(services.account().kind, CloudAccount::Kind::Folder);
    EXPECT_EQ(services.account().folder, DesktopGameServices::DefaultFolder());
    // Neither asking for the default folder nor building the services makes it on disk; the
    // sign-in below does.
    EXPECT_FALSE(fs::exists(DesktopGameServices::DefaultFolder()));
    ASSERT_TRUE(SignInAndWait(services));
    EXPECT_TRUE(fs::is_directory(DesktopGameServices::DefaultFolder()));
    EXPECT_EQ(CommitAndWait(services, kSlot, "text", {"d", 1}), GameServicesStatus::Success);
    EXPECT_TRUE(fs::exists(DesktopGameServices::DefaultFolder() / kSlot));
}

TEST_F(FolderCloudTest, ChangingTheAccountSignsOut) {
    DesktopGameServices services;
    services.UseAccount(Folder(cloud));
    ASSERT_TRUE(SignInAndWait(services));
    // Choosing the very same account again also signs out and clears the user name.
    services.UseAccount(Folder(cloud));
    EXPECT_FALSE(services.IsSignedIn());
    EXPECT_EQ(services.UserName(), "");
    // A sign-in answered after the account changed signs nobody in.
    bool answered = false, result = true;
    // result begins as true, so the false expected below can come only from this callback. The
    // callback holds references to both locals, so WaitIdle has to run before they go out of
    // scope.
    services.SignIn([&](bool ok) {
        answered = true;
        result = ok;
    });
    services.UseAccount(Folder(root / "missing"));
    WaitIdle(services);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(result);
    EXPECT_FALSE(services.IsSignedIn());
}

TEST_F(FolderCloudTest, ResultsArriveOnlyFromPoll) {
    DesktopGameServices services;
    services.UseAccount(Folder(cloud));
    bool answered = false;
    services.SignIn([&](bool) { answered = true; });
    // The deadline keeps a stuck worker from hanging the test; the check after Poll then fails
    // instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The work finishes on the worker; the answer waits for the main thread's Poll.
    while (!OnlyResultsLeft(services) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(answered);
    services.Poll();
    EXPECT_TRUE(answered);
}

// A child process uploads ever longer games (each a few megabytes) as fast as it can and is
// killed at a random moment; the slot must then hold one whole upload, its text matching its
// played time.
std::string Upload(std::int64_t n) { return std::string(3u << 20, static_cast<char>('a' + n % 26)) + std::to_string(n); }

// The check rests on how Upload builds its text: 3 MiB of one letter picked by n, then n itself.
// Upload(1) is all b and ends in 1, Upload(2) is all c and ends in 2, so a cut or mixed file does
// not match its played time.
TEST_F(FolderCloudTest, AnUploadKilledHalfWayLeavesTheOldSlotOrTheNewOne) {
    FolderSlots slots(cloud);
    // One upload's time on this machine sets the range of the kill's moment: before the first
    // upload of a round ends, and after a few.
    const auto start = std::chrono::steady_clock::now();
    // This first commit is timed, and it also gives the slot a whole copy to fall back on, so the
    // read in each round must succeed even if no upload of that round got through.
    ASSERT_EQ(slots.Commit(kSlot, Upload(1), {"first", 1}).status, GameServicesStatus::Success);
    const int oneUploadUs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    std::mt19937 random(42);
    std::int64_t last = 1;
    int torn = 0;
    // Rounds go on until some kills fell in the middle of a write (its temporary file is left)
    // and some uploads got through, so the check below has seen both.
    int midWrite = 0, advanced = 0, round = 0;
    for (; round < 300 && (round < 25 || midWrite < 3 || advanced < 3); ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FolderSlots mine(cloud);
            // The loop has no end, so the child never returns into the test runner; SIGKILL stops
            // it. Counting from last + 1 makes each upload longer than the one in the slot,
            // otherwise the longer-game rule would keep the old copy.
            for (std::int64_t n = last + 1;; ++n) mine.Commit(kSlot, Upload(n), {"upload " + std::to_string(n), n});
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4 * oneUploadUs)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for, so it no longer changes the folder. The slot itself is
        // one entry, and a further one is a temporary file that a kill left behind.
        if (std::distance(fs::directory_iterator(cloud), fs::directory_iterator{}) > 1) ++midWrite;

        const auto read = FolderSlots(cloud).Read(kSlot);
        ASSERT_EQ(read.status, GameServicesStatus::Success);
        ASSERT_TRUE(read.data.has_value());
        const std::int64_t n = read.meta.playedTimeMs;
        // The slot must not go back behind last, and its text and description must both belong to
        // its played time. With last at 5, a child killed while it writes upload 7 has to leave
        // upload 6, or 7 if that was already in place. Only the commit before the loop has the
        // description "first".
        if (n < last || *read.data != Upload(n) || read.meta.description != (n == 1 ? "first" : "upload " + std::to_string(n))) ++torn;
        if (n > last) ++advanced;
        last = std::max(last, n);
    }
    EXPECT_EQ(torn, 0);
    EXPECT_GE(midWrite, 3) << "no kill fell in the middle of a write in " << round << " rounds";
    EXPECT_GE(advanced, 3) << "hardly an upload got through in " << round << " rounds";
    // The temporary files of killed uploads go with the next upload.
    ASSERT_EQ(FolderSlots(cloud).Commit(kSlot, Upload(last + 1), {"d", last + 1}).status, GameServicesStatus::Success);
    EXPECT_EQ(std::distance(fs::directory_iterator(cloud), fs::directory_iterator{}), 1);
}

TEST_F(FolderCloudTest, TwoGamesUploadingAtOnceTakeTurnsAndLeaveAWholeCopy) {
    for (int round = 0; round < 20; ++round) {
        fs::remove(cloud / kSlot);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                char c;
                ::close(go[1]);
                if (::read(go[0], &c, 1) != 0) ::_exit(3);   // both start when the pipe closes
                const std::int64_t played = i == 0 ? 9000 : 10;
                const auto answer = FolderSlots(cloud).Commit(kSlot, "game " + std::to_string(played), {"d", played});
                ::_exit(answer.status == GameServicesStatus::Success ? 0 : 1);
            }
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        // They take turns through the folder's lock: each replaced the slot in its turn, so it
        // holds the one that came second, whole.
        const auto read = FolderSlots(cloud).Read(kSlot);
        const std::string held = read.data.value_or("");
        EXPECT_TRUE(held == "game 9000" || held == "game 10") << "round " << round << ": " << held;
        EXPECT_EQ(read.meta.playedTimeMs, held == "game 10" ? 10 : 9000);
    }
}

}  // namespace
