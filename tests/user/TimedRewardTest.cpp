// The attendance gift, the lobby gift and the free hint, on the device clock.
// Standard test tables: attendance 100 + 50 per day of the cycle; lobby gift 50 coins every 3 h.
#include <gtest/gtest.h>

#include "src/user/AttendanceEvent.h"
#include "src/user/HintEvent.h"
#include "src/user/LobbyTimeEvent.h"
#include "user/support/UserTestEnv.h"

namespace {

// Checks the attendance gift, the hint and the lobby gift by pinning the device clock at chosen
// moments and asking each event whether it is due. The base fixture pins the clock to PinnedNow()
// before each test, so a receipt taken without ClockAt carries that time. Taking a reward stamps
// the current clock, and later checks measure from that stamp.
class TimedRewardTest : public UserTestEnv {
protected:
    static void ClockAt(const engine::DateTime& now) { engine::DeviceClock::Pin(now); }
};

TEST_F(TimedRewardTest, NewPlayerGetsEverythingAtOnce) {
    AttendanceEvent attendance;
    HintEvent hint;
    LobbyTimeEvent lobby;
    EXPECT_TRUE(attendance.IsCanReceive());
    EXPECT_TRUE(hint.IsCanReceive());
    EXPECT_TRUE(lobby.IsGet(tables()));
    EXPECT_EQ(attendance.GetCoin(tables()), 100);
    EXPECT_EQ(lobby.GetCoinAmount(tables()), 50);
}

TEST_F(TimedRewardTest, AttendanceIsDueTwentyFourHoursAfterTheReceipt) {
    AttendanceEvent attendance;
    ClockAt(Local(2024, 3, 5, 10, 0, 0));
    EXPECT_EQ(attendance.ResetCoin(tables()), 100);
    struct Case {
        engine::DateTime now;
        bool due;
        double leftMinutes;
    };
    for (const auto& c : {Case{Local(2024, 3, 6, 9, 59, 0), false, 1}, Case{Local(2024, 3, 6, 10, 0, 0), true, 0},
                          Case{Local(2024, 3, 5, 22, 0, 0), false, 12 * 60}, Case{Local(2024, 3, 8, 10, 0, 0), true, -2 * 24 * 60}}) {
        ClockAt(c.now);
        EXPECT_EQ(attendance.IsCanReceive(), c.due) << c.now.ToString();
        EXPECT_DOUBLE_EQ(attendance.GetLeftTime().TotalMinutes(), c.leftMinutes) << c.now.ToString();
    }
}

TEST_F(TimedRewardTest, AttendanceCycleOfSeven) {
    AttendanceEvent attendance;
    engine::DateTime now = PinnedNow();
    std::vector<int> paid;
    for (int day = 0; day < 9; ++day) {
        ClockAt(now);
        paid.push_back(attendance.ResetCoin(tables()));
        now = now.AddHours(24);
    }
    EXPECT_EQ(paid, (std::vector<int>{100, 150, 200, 250, 300, 350, 400, 100, 150}));
    EXPECT_EQ(attendance.receiveCount(), 2);
}

TEST_F(TimedRewardTest, AttendanceTakenTwiceInARowPaysOnce) {
    AttendanceEvent attendance;
    EXPECT_EQ(attendance.ResetCoin(tables()), 100);
    EXPECT_EQ(attendance.ResetCoin(tables()), 0);
    EXPECT_EQ(attendance.receiveCount(), 1);
    EXPECT_EQ(attendance.receiveTime(), PinnedNow());
    EXPECT_EQ(attendance.GetCoin(tables()), 150);   // the next visit's amount
}

TEST_F(TimedRewardTest, MissedDaysNeitherBreakNorAdvanceTheCycle) {
    AttendanceEvent attendance;
    attendance.ResetCoin(tables());
    ClockAt(PinnedNow().AddHours(24 * 10));
    EXPECT_EQ(attendance.ResetCoin(tables()), 150);
}

TEST_F(TimedRewardTest, MovingTheDeviceClockMovesTheRewards) {
    AttendanceEvent attendance;
    HintEvent hint;
    attendance.ResetCoin(tables());
    hint.Reset();
    EXPECT_FALSE(attendance.IsCanReceive());
    EXPECT_FALSE(hint.IsCanReceive());
    engine::DeviceClock::AddHours(24);
    EXPECT_TRUE(attendance.IsCanReceive());
    EXPECT_TRUE(hint.IsCanReceive());
    engine::DeviceClock::AddHours(-48);   // set back: further away than before
    EXPECT_FALSE(attendance.IsCanReceive());
    EXPECT_DOUBLE_EQ(attendance.GetLeftTime().TotalHours(), 48);
    EXPECT_DOUBLE_EQ(hint.GetLeftTime().TotalHours(), 48);
}

TEST_F(TimedRewardTest, LobbyGiftCooldownInSeconds) {
    LobbyTimeEvent lobby;
    lobby.Reset();
    struct Case {
        double secondsLater;
        bool available;
    };
    for (const auto& c : {Case{0, false}, Case{10799.5, false}, Case{10800, true}, Case{20000, true}}) {
        ClockAt(PinnedNow().AddSeconds(c.secondsLater));
        EXPECT_EQ(lobby.IsGet(tables()), c.available) << c.secondsLater;
    }
}

TEST_F(TimedRewardTest, LobbyGiftOfANewPlayerNeedsACooldownOfAtMostThirtyHours) {
    m_Tables.Write("Common", R"([{"id":"LobbyTimeEventCool","value":108001}])");
    m_Tables.Load();
    EXPECT_FALSE(LobbyTimeEvent().IsGet(tables()));
    m_Tables.Write("Common", R"([{"id":"LobbyTimeEventCool","value":108000}])");
    m_Tables.Load();
    EXPECT_TRUE(LobbyTimeEvent().IsGet(tables()));
}

TEST_F(TimedRewardTest, HintResetOnlyWhenDue) {
    HintEvent hint;
    hint.Reset();
    EXPECT_EQ(hint.receiveTime(), PinnedNow());
    ClockAt(PinnedNow().AddHours(5));
    hint.Reset();
    EXPECT_EQ(hint.receiveTime(), PinnedNow());   // not due: unchanged
    // The refused Reset left the old stamp, so 24 - 5 hours remain.
    EXPECT_DOUBLE_EQ(hint.GetLeftTime().TotalHours(), 19);
    ClockAt(PinnedNow().AddHours(24));
    EXPECT_TRUE(hint.IsCanReceive());
}

}  // namespace
