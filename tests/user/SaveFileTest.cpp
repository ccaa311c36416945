// The save file: written whole and atomically, read back into the record, and never lost —
// not by a failed write, not by a process killed mid-save, not by a damaged file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "src/user/Global.h"
#include "src/user/UserSave.h"
#include "src/user/UtilCryption.h"
#include "src/user/UtilFile.h"
#include "user/support/UserTestEnv.h"

namespace {

// Drives UserSave against a real file in the fixture's directory and then inspects that file, its
// neighbours and the record read back. Played builds records that differ in their coins, so the
// coin count tells which save a load returned. Tests that need a file-size limit, rival writers or
// a sudden kill fork a child, which reports through its exit status or a pipe, since its memory is
// not shared with the runner. The parent waits for its children before it loads the file.
class SaveFileTest : public UserTestEnv {
protected:
    static User Played(int64_t coins) {
        User user;
        user.userInfo.SetCoin(coins);
        user.playStage.CreateStage(101).SetStar(2);
        user.tutorial.SetState(Tutorial::State::End);
        return user;
    }
    static std::string File() { return Global::GetAppLocalFileName(); }
    static std::string ReadRaw() { return UtilFile::Read(File()); }
    // Lists the files set aside next to the save. rfind with position 0 is a prefix test, so
    // whatever follows "broken-" in the name does not matter; the order of the result is
    // unspecified.
    std::vector<std::filesystem::path> BrokenFiles() {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(File()).parent_path()))
            if (e.path().filename().string().rfind("zzzz_False.txt.broken-", 0) == 0) out.push_back(e.path());
        return out;
    }
};

TEST_F(SaveFileTest, SavesTheEncryptedTextUnderItsName) {
    EXPECT_EQ(std::filesystem::path(File()).filename(), "zzzz_False.txt");
    const User user = Played(321);
    ASSERT_TRUE(UserSave::SaveAppLocalData(user));
    const std::string raw = ReadRaw();
    // npos means that no character falls outside the Base64 alphabet. An empty file would pass
    // this too, and is caught by the comparison of the decrypted text below.
    EXPECT_EQ(raw.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
    EXPECT_EQ(UtilCryption::Decrypt(raw), UserSave::ToSaveText(user));
}

TEST_F(SaveFileTest, LoadReadsTheLastSave) {
    ASSERT_TRUE(UserSave::SaveAppLocalData(Played(10)));
    ASSERT_TRUE(UserSave::SaveAppLocalData(Played(20)));
    User loaded;
    ASSERT_TRUE(UserSave::LoadAppLocalData(loaded, tables()));
    EXPECT_EQ(loaded.userInfo.coin(), 20);
    EXPECT_EQ(loaded.playStage.GetStar(101), 2);
    EXPECT_EQ(UserSave::ToSaveText(loaded), UserSave::ToSaveText(Played(20)));
}

TEST_F(SaveFileTest, NoFileLeavesTheRecordAlone) {
    User user = Played(5);
    EXPECT_FALSE(UserSave::LoadAppLocalData(user, tables()));
    EXPECT_EQ(user.userInfo.coin(), 5);
    EXPECT_TRUE(BrokenFiles().empty());
}

// Damaged files: the record stays as it was, and the file is kept aside, not overwritten.
TEST_F(SaveFileTest, DamagedFilesAreKeptAsideAndLeaveTheRecord) {
    const std::string good = UtilCryption::Encrypt(UserSave::ToSaveText(Played(99)));
    std::mt19937 random(7);
    std::string randomBytes(300, '\0');
    for (auto& c : randomBytes) c = static_cast<char>(random());
    struct Case {
        const char* name;
        std::string contents;
    };
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"truncated to whole blocks", good.substr(0, 64)},
        {"not Base64", "this is not a save file"},
        {"wrong key", UtilCryption::Encrypt(UserSave::ToSaveText(Played(99)), "Other123", "OtherSlt", "0123456789ABCDEF")},
        {"random bytes", randomBytes},
        {"empty", ""},
        {"encrypted empty text", UtilCryption::Encrypt("")},
        {"encrypted non-record", UtilCryption::Encrypt("[1,2,3]")},
        // Read, a value this deep would overflow the stack when copied or written out again.
        {"nested too deep", UtilCryption::Encrypt("{\"history\":{\"x\":" + std::string(100'000, '[') +
                                                  std::string(100'000, ']') + "}}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : BrokenFiles()) std::filesystem::remove(f);
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << c.contents;
        User user;
        EXPECT_FALSE(UserSave::LoadAppLocalData(user, tables()));
        EXPECT_EQ(UserSave::ToSaveText(user), UserSave::ToSaveText(User()));
        EXPECT_FALSE(UtilFile::IsExist(File()));
        const auto broken = BrokenFiles();
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(UtilFile::Read(broken[0].string()), c.contents);
    }
}

TEST_F(SaveFileTest, ABrokenFileIsNeverOverwrittenBySecondBrokenOne) {
    std::ofstream(File()) << "first";
    User user;
    UserSave::LoadAppLocalData(user, tables());
    std::ofstream(File()) << "second";
    UserSave::LoadAppLocalData(user, tables());
    EXPECT_EQ(BrokenFiles().size(), 2u);
}

// A write that fails (here the file-size limit refuses every byte) leaves the old save, says why
// in the error lines, and the next save point writes again. Run in a child process so the limit
// does not touch the test runner.
TEST_F(SaveFileTest, FailedWriteKeepsThePreviousSaveAndSaysWhy) {
    ASSERT_TRUE(UserSave::SaveAppLocalData(Played(1)));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool saved = UserSave::SaveAppLocalData(Played(2), &error);
        const std::string line = engine::Log::ErrorLines().empty() ? "" : engine::Log::ErrorLines().back();
        const std::string report = error + "\n" + line;
        if (write(fds[1], report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(2);
        _exit(saved ? 1 : 0);
    }
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the refused save reported success";
    const std::string error = report.substr(0, report.find('\n')), line = report.substr(report.find('\n') + 1);
    EXPECT_NE(error.find("cannot write " + File() + ".tmp-"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(line, "the game could not be saved: " + error);
    User loaded;
    ASSERT_TRUE(UserSave::LoadAppLocalData(loaded, tables()));
    EXPECT_EQ(loaded.userInfo.coin(), 1);
    EXPECT_TRUE(UserSave::SaveAppLocalData(Played(3)));   // and the next save point works again
    ASSERT_TRUE(UserSave::LoadAppLocalData(loaded, tables()));
    EXPECT_EQ(loaded.userInfo.coin(), 3);
}

// Every save writes a temporary file of its own, so two writers at once never mix their texts,
// and none is left behind.
TEST_F(SaveFileTest, EachSaveHasItsOwnTemporaryFile) {
    std::vector<pid_t> children;
    for (int writer = 1; writer <= 4; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            User user = Played(writer);
            for (int id = 1; id <= 400; ++id) user.playStage.CreateStage(id).SetStar(writer % 4);
            for (int n = 0; n < 40; ++n)
                if (!UserSave::SaveAppLocalData(user)) _exit(1);
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
    }
    User loaded;
    ASSERT_TRUE(UserSave::LoadAppLocalData(loaded, tables()));
    const int64_t writer = loaded.userInfo.coin();
    EXPECT_TRUE(writer >= 1 && writer <= 4);
    EXPECT_EQ(loaded.playStage.GetStar(400), writer % 4);
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(File()).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A write that fails half-way (the file-size limit cuts it off) leaves the old save. Run in a
// child process so the limit does not touch the test runner.
TEST_F(SaveFileTest, WriteCutOffHalfWayKeepsThePreviousSave) {
    ASSERT_TRUE(UserSave::SaveAppLocalData(Played(1)));
    User big = Played(2);
    for (int id = 1; id <= 2000; ++id) big.playStage.CreateStage(id);
    const size_t fullSize = UtilCryption::Encrypt(UserSave::ToSaveText(big)).size();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(fullSize / 2), static_cast<rlim_t>(fullSize / 2)};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(UserSave::SaveAppLocalData(big) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off save reported success";
    User loaded;
    ASSERT_TRUE(UserSave::LoadAppLocalData(loaded, tables()));
    EXPECT_EQ(loaded.userInfo.coin(), 1);
}

// A child saves in a loop and reports each completed save; the parent kills it at random moments.
// The file always loads, to the last reported save or the one in flight when it was killed.
TEST_F(SaveFileTest, KilledDuringSavesAlwaysLeavesACompleteSave) {
    std::mt19937 random(42);
    User base;
    for (int id = 1; id <= 300; ++id) base.playStage.CreateStage(id).SetStar(id % 4);
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(UserSave::SaveAppLocalData(base));   // coins 0
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            User user = base;
            for (int64_t n = 1;; ++n) {
                user.userInfo.SetCoin(n);
                if (UserSave::SaveAppLocalData(user)) {
                    if (write(fds[1], &n, sizeof n) != sizeof n) _exit(2);
                }
            }
        }
        close(fds[1]);
        usleep(1000 + random() % 40000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        int64_t last = 0, n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) last = n;
        close(fds[0]);
        User loaded;
        ASSERT_TRUE(UserSave::LoadAppLocalData(loaded, tables())) << "round " << round;
        const int64_t coins = loaded.userInfo.coin();
        EXPECT_TRUE(coins == last || coins == last + 1) << "round " << round << ": " << coins << " after " << last;
        EXPECT_EQ(loaded.playStage.stages().size(), 300u);
    }
}

TEST_F(SaveFileTest, CloudTextStampsTheSaveTimeInMemoryOnly) {
    User user = Played(50);
    ASSERT_TRUE(UserSave::SaveAppLocalData(user));
    const std::string cloud = UserSave::GetUserData(user);
    EXPECT_EQ(user.saveDataInfo.saveTime(), PinnedNow());
    EXPECT_NE(UtilCryption::Decrypt(cloud).find(R"("saveTime":"2024-03-05T10:20:30.123456+09:00")"), std::string::npos);
    User fromFile;
    ASSERT_TRUE(UserSave::LoadAppLocalData(fromFile, tables()));
    EXPECT_EQ(fromFile.saveDataInfo.saveTime(), engine::DateTime::MinValue());

    User other;
    UserSave::SetUserData(other, tables(), cloud);
    EXPECT_EQ(other.userInfo.coin(), 50);
    EXPECT_EQ(UserSave::ToSaveText(other), UserSave::ToSaveText(user));
}

TEST_F(SaveFileTest, BadCloudTextThrowsAndKeepsTheRecord) {
    User user = Played(8);
    for (const std::string& text : {std::string("abc"), std::string(""), UtilCryption::Encrypt("not json"), UtilCryption::Encrypt("null")}) {
        EXPECT_ANY_THROW(UserSave::SetUserData(user, tables(), text)) << text;
        EXPECT_EQ(user.userInfo.coin(), 8);
    }
}

// Random damage to a save file never crashes the reader; it loads or is kept aside.
TEST_F(SaveFileTest, FuzzedSaveFilesNeverCrash) {
    std::mt19937 random(99);
    const std::string plain = UserSave::ToSaveText(Played(1234));
    const std::string good = UtilCryption::Encrypt(plain);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    for (int round = 0; round < 400; ++round) {
        std::string text;
        if (round % 2 == 0) {
            text = good;
            for (int k = 0; k <= round % 5; ++k) text[random() % text.size()] = alphabet[random() % alphabet.size()];
        } else {
            std::string p = plain;
            for (int k = 0; k <= round % 7; ++k) p[random() % p.size()] = "{}[]\":,-09.aenTZ+"[random() % 17];
            text = UtilCryption::Encrypt(p);
        }
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
        User user;
        if (!UserSave::LoadAppLocalData(user, tables())) {
            EXPECT_EQ(UserSave::ToSaveText(user), UserSave::ToSaveText(User())) << "round " << round;
        } else {
            EXPECT_NO_THROW(UserSave::ToSaveText(user));
        }
    }
}

// A save that no longer reads (one changed character, cut short) does not cost the game: the save
// before it is read instead and says so, and the damaged one is kept aside.
TEST_F(SaveFileTest, AnUnreadableSaveFallsBackToThePreviousOne) {
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
    };
    const std::vector<Case> cases = {
        {"one Base64 character changed", [](std::string t) { t[t.size() / 2] = t[t.size() / 2] == 'A' ? 'B' : 'A'; return t; }},
        {"cut short", [](std::string t) { return t.substr(0, t.size() / 3); }},
        {"emptied", [](std::string) { return std::string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(File());
        std::filesystem::remove(UserSave::PreviousFileName());
        for (const auto& f : BrokenFiles()) std::filesystem::remove(f);
        ASSERT_TRUE(UserSave::SaveAppLocalData(Played(10)));
        ASSERT_TRUE(UserSave::SaveAppLocalData(Played(20)));
        const std::string damaged = c.damage(ReadRaw());
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << damaged;
        User user;
        bool fromPrevious = false;
        std::filesystem::path aside;
        ASSERT_TRUE(UserSave::LoadAppLocalData(user, tables(), &aside, &fromPrevious));
        EXPECT_TRUE(fromPrevious);
        EXPECT_EQ(user.userInfo.coin(), 10);
        EXPECT_EQ(user.playStage.GetStar(101), 2);
        ASSERT_EQ(BrokenFiles().size(), 1u);
        EXPECT_EQ(UtilFile::Read(BrokenFiles()[0].string()), damaged);
    }
}

// A damaged save is never made the previous one: saving over it keeps the last good copy there.
// The file this run wrote last, changed on the disk since (even by one character of the same
// length), is checked again, not taken as the good copy it was.
TEST_F(SaveFileTest, SavingOverADamagedFileKeepsTheGoodPreviousSave) {
    const std::pair<const char*, std::function<std::string(std::string)>> damages[] = {
        {"replaced", [](std::string) { return std::string("damaged on the disk"); }},
        {"one character changed", [](std::string t) { t[t.size() / 2] = t[t.size() / 2] == 'A' ? 'B' : 'A'; return t; }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(UserSave::SaveAppLocalData(Played(10)));
        ASSERT_TRUE(UserSave::SaveAppLocalData(Played(20)));   // previous: 10
        const std::string damaged = damage(ReadRaw());
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << damaged;
        ASSERT_TRUE(UserSave::SaveAppLocalData(Played(30)));
        User previous = UserSave::FromSaveText(UtilCryption::Decrypt(UtilFile::Read(UserSave::PreviousFileName())));
        EXPECT_EQ(previous.userInfo.coin(), 10);
        User loaded;
        bool fromPrevious = true;
        ASSERT_TRUE(UserSave::LoadAppLocalData(loaded, tables(), nullptr, &fromPrevious));
        EXPECT_FALSE(fromPrevious);
        EXPECT_EQ(loaded.userInfo.coin(), 30);
    }
}

TEST_F(SaveFileTest, NeitherSaveReadsLeavesTheRecord) {
    ASSERT_TRUE(UserSave::SaveAppLocalData(Played(10)));
    ASSERT_TRUE(UserSave::SaveAppLocalData(Played(20)));
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << "damaged";
    std::ofstream(UserSave::PreviousFileName(), std::ios::binary | std::ios::trunc) << "damaged too";
    User user = Played(5);
    bool fromPrevious = true;
    EXPECT_FALSE(UserSave::LoadAppLocalData(user, tables(), nullptr, &fromPrevious));
    EXPECT_FALSE(fromPrevious);
    EXPECT_EQ(user.userInfo.coin(), 5);
}

// A member of the wrong kind costs that value only: the rest of the game loads, and the value is
// repaired the way a negative coin count is.
TEST_F(SaveFileTest, AMemberOfTheWrongKindIsRepairedNotTheGameDropped) {
    struct Case {
        const char* coin;
        int64_t expected;
    };
    const int64_t max = UserInfo::kMaxCoin;
    for (const auto& c : std::vector<Case>{{R"("12")", 12},
                                           {"1e300", max},
                                           {"-1e300", 0},
                                           {"9223372036854775808", max},    // 2^63
                                           {"18446744073709551615", max},   // 2^64 - 1
                                           {"12.75", 12},
                                           {R"("twelve")", 0},
                                           {R"("1e999")", max},
                                           {R"("1e99999")", 0},   // no number a field could hold
                                           {"true", 0},
                                           {"[12]", 0},
                                           {R"({"n":12})", 0}}) {
        SCOPED_TRACE(c.coin);
        const std::string text = std::string(R"({"userInfo":{"coin":)") + c.coin +
                                 R"(},"tutorial":{"state":"End"},"playStage":{"stages":{"101":{"id":101,"st":2}}}})";
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << UtilCryption::Encrypt(text);
        User user;
        ASSERT_TRUE(UserSave::LoadAppLocalData(user, tables()));
        EXPECT_EQ(user.userInfo.coin(), c.expected);
        EXPECT_EQ(user.playStage.GetStar(101), 2);
        EXPECT_EQ(user.tutorial.state(), Tutorial::State::End);
    }
    // Whole records of the wrong kind: left out, the rest kept.
    for (const char* text : {R"({"userInfo":[1],"playStage":{"stages":{"101":{"id":101,"st":2}}}})",
                             R"({"userInfo":{"coin":7},"playStage":{"stages":{"x":{"id":1},"7":5,"101":{"id":101,"st":2}}}})",
                             R"({"userInfo":{"coin":7},"tutorial":{"state":42},"playStage":{"stages":{"101":{"id":101,"st":"2"}}}})"}) {
        SCOPED_TRACE(text);
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << UtilCryption::Encrypt(text);
        User user;
        ASSERT_TRUE(UserSave::LoadAppLocalData(user, tables()));
        EXPECT_EQ(user.playStage.GetStar(101), 2);
        EXPECT_TRUE(BrokenFiles().empty());
    }
}

}  // namespace
