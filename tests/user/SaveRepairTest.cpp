// Values in a save that no game could have written are clamped or dropped when the save is read,
// with one warning line each, and everything else in the record is kept. The coin and counter
// arithmetic saturates instead of overflowing.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "src/user/UserSave.h"
#include "src/user/UtilCryption.h"
#include "src/user/UtilFile.h"
#include "src/user/Global.h"
#include "user/support/UserTestEnv.h"

namespace {

// Feeds hand-written save texts to both ways in, the local file and the cloud copy, and compares
// the repaired record and the logged lines with what is expected. The log is shared by all loads,
// so it is cleared before each load whose lines are counted. Repair belongs to these two loads:
// UserSave::FromSaveText only parses, which makes it the reference for a text that needs no
// repair. The last test skips the save and calls the setters and counters directly.
class SaveRepairTest : public UserTestEnv {
protected:
    // Returns the repair lines without their common prefix. The 38 is the length of that prefix
    // and must change with its wording; other log lines are left out, so unrelated messages cannot
    // disturb the comparison.
    static std::vector<std::string> RepairLines() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::AllLines())
            if (line.rfind("the save held a value no game writes: ", 0) == 0) out.push_back(line.substr(38));
        return out;
    }
};

TEST_F(SaveRepairTest, ImpossibleValuesAreRepairedOneLineEach) {
    const int32_t i32max = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        std::string playStage;       // the "playStage" member
        std::string rest;            // further members, with a leading comma
        const char* line;            // the one repair line
        std::function<void(const User&)> check;
    };
    const std::string okStages = R"("stages":{"101":{"id":101,"pc":10,"pt":20,"st":2}})";
    const std::vector<Case> cases = {
        {"negative coins", "{" + okStages + "}", R"(,"userInfo":{"coin":-5,"userName":"Kim"})", "coins -5 set to 0",
         [](const User& u) { EXPECT_EQ(u.userInfo.coin(), 0); EXPECT_EQ(u.userInfo.userName(), "Kim"); }},
        {"coins at the int64 limit", "{" + okStages + "}", R"(,"userInfo":{"coin":9223372036854775807})",
         "coins 9223372036854775807 set to 999999999999999",
         [](const User& u) { EXPECT_EQ(u.userInfo.coin(), UserInfo::kMaxCoin); }},
        {"stage id not its key", R"({"stages":{"101":{"id":7,"pc":10,"pt":20,"st":2}}})", "", "stage 101: id 7 set to its key",
         [](const User& u) {
             ASSERT_NE(u.playStage.GetStage(101), nullptr);
             EXPECT_EQ(u.playStage.GetStage(101)->id(), 101);
             EXPECT_EQ(u.playStage.GetStar(101), 2);
             EXPECT_EQ(u.playStage.GetStage(7), nullptr);
         }},
        {"stars above 3", R"({"stages":{"101":{"id":101,"pc":10,"pt":20,"st":7}}})", "", "stage 101: stars 7 set to 3",
         [](const User& u) { EXPECT_EQ(u.playStage.GetStar(101), 3); }},
        {"negative stars", R"({"stages":{"101":{"id":101,"pc":10,"pt":20,"st":-2}}})", "", "stage 101: stars -2 set to 0",
         [](const User& u) { EXPECT_EQ(u.playStage.GetStar(101), 0); }},
        {"negative paid coins", R"({"stages":{"101":{"id":101,"pc":-40,"pt":20,"st":2}}})", "", "stage 101: paid coins -40 set to 0",
         [](const User& u) { EXPECT_EQ(u.playStage.GetStage(101)->paidCoin(), 0); }},
        {"negative play time", R"({"stages":{"101":{"id":101,"pc":10,"pt":-3,"st":2}}})", "", "stage 101: play time -3 set to 3600",
         [](const User& u) { EXPECT_EQ(u.playStage.GetStage(101)->playTime(), 3600); }},
        {"a current land that does not exist", R"({"curLandId":99,"openLands":{"2":{"id":2}}})", "",
         "current land 99 is not a land in use; set to 2", [](const User& u) { EXPECT_EQ(u.playStage.curLandId(), 2); }},
        {"open land id not its key", R"({"curLandId":1,"openLands":{"2":{"id":5}}})", "", "open land 2: id 5 set to its key",
         [](const User& u) { EXPECT_TRUE(u.playStage.IsOpenLand(2)); }},
        {"attendance count at the int32 limit", "{" + okStages + "}",
         ",\"attendanceEvent\":{\"receiveTime\":\"2024-03-01T10:00:00\",\"receiveCount\":" + std::to_string(i32max) + "}",
         "attendance count 2147483647 set to 0", [](const User& u) { EXPECT_EQ(u.attendanceEvent.receiveCount(), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearErrors();
        const std::string text = "{\"playStage\":" + c.playStage + c.rest + "}";
        UtilFile::Write(Global::GetAppLocalFileName(), UtilCryption::Encrypt(text));
        User user;
        ASSERT_TRUE(UserSave::LoadAppLocalData(user, tables()));
        EXPECT_EQ(RepairLines(), std::vector<std::string>{c.line});
        c.check(user);
        // The cloud copy is read the same way.
        engine::Log::ClearErrors();
        User cloud;
        UserSave::SetUserData(cloud, tables(), UtilCryption::Encrypt(text));
        EXPECT_EQ(RepairLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(UserSave::ToSaveText(cloud), UserSave::ToSaveText(user));
    }
}

// A valid record, and records of stages and lands the tables no longer have, load untouched.
TEST_F(SaveRepairTest, ValidValuesAreKept) {
    const std::string text =
        R"({"userInfo":{"coin":1234},"playStage":{"stages":{"101":{"id":101,"pc":30,"pt":4000,"st":0},"555":{"id":555,"pc":5,"pt":9,"st":3}},)"
        R"("curLandId":3,"openLands":{"1":{"id":1},"9":{"id":9}}},"attendanceEvent":{"receiveTime":"2024-03-01T10:00:00","receiveCount":6}})";
    UtilFile::Write(Global::GetAppLocalFileName(), UtilCryption::Encrypt(text));
    User user;
    ASSERT_TRUE(UserSave::LoadAppLocalData(user, tables()));
    EXPECT_TRUE(RepairLines().empty());
    User plain = UserSave::FromSaveText(text);
    EXPECT_EQ(UserSave::ToSaveText(user), UserSave::ToSaveText(plain));
}

TEST_F(SaveRepairTest, CoinsAndCountersSaturate) {
    UserInfo info;
    info.SetCoin(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(info.coin(), UserInfo::kMaxCoin);
    info.AddCoin(30);
    EXPECT_EQ(info.coin(), UserInfo::kMaxCoin);
    info.AddCoin(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(info.coin(), 0);
    info.AddCoin(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(info.coin(), UserInfo::kMaxCoin);
    info.AddCoin(-10);
    EXPECT_EQ(info.coin(), UserInfo::kMaxCoin - 10);

    AttendanceEvent attendance;
    attendance.SetReceiveCount(std::numeric_limits<int32_t>::max());
    attendance.ResetCoin(tables());
    EXPECT_EQ(attendance.receiveCount(), 0);
    attendance.SetReceiveCount(-4);
    attendance.SetReceiveTime(engine::DeviceClock::Now().AddHours(-30));
    attendance.ResetCoin(tables());
    EXPECT_EQ(attendance.receiveCount(), 0);

}

}  // namespace
