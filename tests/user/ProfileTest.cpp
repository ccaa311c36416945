// The first-run record, generated names, the switches in the preferences and the play history.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Prefs.h"
#include "src/user/Config.h"
#include "src/user/User.h"
#include "src/user/UtilGen.h"
#include "user/support/UserTestEnv.h"

namespace {

// Builds each record from scratch under the fixture's pinned clock, so start times and generated
// names have exact expected values. A test that needs other lands or cards rewrites the tables and
// loads them again before it creates the user, because CreateFirst picks the first land and card
// from what is loaded. The switch test goes through the preferences instead of a record.
class ProfileTest : public UserTestEnv {};

TEST_F(ProfileTest, CreateFirstSetsUpANewPlayer) {
    User user;
    user.CreateFirst(tables(), "device-1");
    EXPECT_EQ(user.uniqueId(), "device-1");
    EXPECT_NE(user.userInfo.userName(), "Guest");
    EXPECT_EQ(user.userInfo.coin(), 200);
    EXPECT_TRUE(user.playStage.IsOpenLand(1));
    EXPECT_EQ(user.playStage.curLandId(), 1);
    EXPECT_EQ(user.cardCollection.equippedCard(), 1);
    ASSERT_NE(user.cardCollection.GetCard(1), nullptr);
    EXPECT_EQ(user.cardCollection.GetCard(1)->getParam(), 0);
    EXPECT_TRUE(user.bgmCollection.bgms().empty());   // music is added when it first plays
    EXPECT_EQ(user.history.appStartTime(), PinnedNow());
    EXPECT_EQ(m_Bought, (std::vector<std::string>{"card_1"}));
}

TEST_F(ProfileTest, CreateFirstWithoutLandsOrDefaultCard) {
    m_Tables.Write("Land", R"([{"id":5,"isUse":false}])");
    m_Tables.Write("Card", R"([{"id":2,"getCondition":"Gold","getConditionParam":5}])");
    m_Tables.Load();
    User user;
    user.CreateFirst(tables(), "d");
    EXPECT_TRUE(user.playStage.openLands().empty());
    EXPECT_EQ(user.playStage.curLandId(), 1);
    EXPECT_EQ(user.cardCollection.equippedCard(), -1);
    EXPECT_TRUE(user.cardCollection.cards().empty());
}

// The three parts are summed in 32 bits. 2147483647 + 1 wraps to -2147483648, and 2147483647 +
// 1999998 = 2149483645, less 4294967296, gives -2145483651.
TEST_F(ProfileTest, GeneratedNamesWrapAtThirtyTwoBits) {
    struct Case {
        int32_t seconds;
        int32_t r1;
        int32_t r2;
        const char* name;
    };
    for (const auto& c : {Case{1709601630, 5, 7, "1709601642"}, Case{INT32_MAX, 1, 0, "-2147483648"},
                          Case{INT32_MAX, 999999, 999999, "-2145483651"}, Case{0, 0, 0, "0"}})
        EXPECT_EQ(UtilGen::Name(c.seconds, c.r1, c.r2), c.name);
    // From the clock: 2024-03-05T01:20:30Z is 1709601630 s; the random parts add 0 to 1,999,998.
    for (int i = 0; i < 50; ++i) {
        const long long n = std::stoll(UtilGen::Name());
        EXPECT_GE(n, 1709601630LL);
        EXPECT_LE(n, 1709601630LL + 1999998);
    }
}

TEST_F(ProfileTest, SwitchesLiveInThePreferences) {
    Config config;
    EXPECT_TRUE(config.isSound());
    EXPECT_TRUE(config.isBgm());
    EXPECT_TRUE(config.isVibration());
    // Written behind the back of an existing Config, which must still see it, so the switches
    // cannot be cached at construction. The value 2 also shows that not every nonzero number means
    // on.
    engine::Prefs::SetInt("config_sound_key", 2);
    EXPECT_FALSE(config.isSound());
    config.SetIsBgm(false);
    EXPECT_EQ(engine::Prefs::GetInt("config_bgm_key", -1), 0);
    config.SetIsBgm(true);
    EXPECT_EQ(engine::Prefs::GetInt("config_bgm_key", -1), 1);
    config.SetIsVibration(false);
    engine::Prefs::Reload();   // written through: a fresh read of the file still has it
    EXPECT_FALSE(Config().isVibration());
}

TEST_F(ProfileTest, PlayedTimeCountsFromTheFirstStart) {
    History history;
    history.SetAppStartTime(PinnedNow().AddHours(-24 * 7));
    EXPECT_DOUBLE_EQ(history.GetTotalPlayedTime().TotalHours(), 24 * 7);
    EXPECT_FALSE(history.isShowReview());
    history.SetIsShowReview(true);
    EXPECT_TRUE(history.isShowReview());
}

}  // namespace
