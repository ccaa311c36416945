// Cards and music: ownership, buying with its analytics event, equipping and playing music.
// Standard test tables: card/track 1 Default, 2 Gold (500 / 400 coins), 3 Ad (3 videos).
#include <gtest/gtest.h>

#include "src/user/BgmCollection.h"
#include "src/user/CardCollection.h"
#include "user/support/UserTestEnv.h"

namespace {

class CollectionTest : public UserTestEnv {};

TEST_F(CollectionTest, OwnershipFollowsTheTableCondition) {
    struct Case {
        int id;
        int getParam;
        bool owned;
    };
    for (const auto& c : {Case{1, 0, true}, Case{2, 0, false}, Case{2, 1, true}, Case{3, 0, false}, Case{3, 2, false},
                          Case{3, 3, true}, Case{3, 4, true}, Case{99, 5, false}}) {
        Card card(c.id);
        card.SetGetParam(c.getParam);
        EXPECT_EQ(card.IsOwn(tables()), c.owned) << "card " << c.id << " with " << c.getParam;
        Bgm bgm(c.id);
        bgm.SetGetParam(c.getParam);
        EXPECT_EQ(bgm.IsOwn(tables()), c.owned) << "bgm " << c.id << " with " << c.getParam;
    }
}

TEST_F(CollectionTest, GoldCardIsBoughtOnce) {
    CardCollection cards;
    EXPECT_FALSE(cards.IsOwn(tables(), 2));
    cards.BuyCard(tables(), 2, 1);
    EXPECT_TRUE(cards.IsOwn(tables(), 2));
    cards.BuyCard(tables(), 2, 1);
    EXPECT_EQ(cards.GetCard(2)->getParam(), 1);
    EXPECT_EQ(m_Bought, (std::vector<std::string>{"card_2"}));
}

TEST_F(CollectionTest, AdCardNeedsEveryVideo) {
    CardCollection cards;
    for (int video = 1; video <= 3; ++video) {
        EXPECT_FALSE(cards.IsOwn(tables(), 3)) << video;
        cards.BuyCard(tables(), 3, 1);
    }
    EXPECT_TRUE(cards.IsOwn(tables(), 3));
    cards.BuyCard(tables(), 3, 1);
    EXPECT_EQ(m_Bought, (std::vector<std::string>{"card_3", "card_3", "card_3"}));
}

TEST_F(CollectionTest, DefaultCardNeedsItsRecord) {
    CardCollection cards;
    EXPECT_FALSE(cards.IsOwn(tables(), 1));
    cards.BuyCard(tables(), 1, 0);
    EXPECT_TRUE(cards.IsOwn(tables(), 1));
    EXPECT_EQ(cards.GetCard(1)->getParam(), 0);
    EXPECT_EQ(m_Bought, (std::vector<std::string>{"card_1"}));
}

TEST_F(CollectionTest, CardThatLeftTheTableIsNeverOwned) {
    CardCollection cards;
    cards.BuyCard(tables(), 99, 5);
    EXPECT_FALSE(cards.IsOwn(tables(), 99));
    EXPECT_EQ(cards.GetCard(99)->GetTable(tables()), nullptr);
}

TEST_F(CollectionTest, MusicRulesMatchTheCards) {
    BgmCollection bgms;
    bgms.BuyBgm(tables(), 2, 1);
    bgms.BuyBgm(tables(), 2, 1);
    bgms.BuyBgm(tables(), 3, 1);
    EXPECT_TRUE(bgms.IsOwn(tables(), 2));
    EXPECT_FALSE(bgms.IsOwn(tables(), 3));
    EXPECT_EQ(m_Bought, (std::vector<std::string>{"bgm_2", "bgm_3"}));
}

TEST_F(CollectionTest, AnalyticsFailureDoesNotStopThePurchase) {
    AnalyticsHook::SetBuyHandler([](const std::string&) { throw std::runtime_error("offline"); });
    CardCollection cards;
    cards.BuyCard(tables(), 2, 1);
    EXPECT_TRUE(cards.IsOwn(tables(), 2));
}

TEST_F(CollectionTest, FirstPlayAddsAndPlaysTheDefaultTrack) {
    BgmCollection bgms;
    bgms.PlayBgm(tables(), BgmCollection::InvalidBmgId);
    EXPECT_EQ(bgms.playingBgmId(), 1);
    ASSERT_NE(bgms.GetBgm(1), nullptr);
    EXPECT_EQ(bgms.GetBgm(1)->getParam(), 0);
    EXPECT_EQ(m_Played, (std::vector<std::string>{"bgm_a loop"}));
    EXPECT_EQ(m_Bought, (std::vector<std::string>{"bgm_1"}));
}

TEST_F(CollectionTest, TrackWithARecordPlaysEvenWhenNotOwned) {
    BgmCollection bgms;
    bgms.BuyBgm(tables(), 3, 1);
    bgms.PlayBgm(tables(), 3);
    EXPECT_EQ(bgms.playingBgmId(), 3);
    EXPECT_EQ(m_Played, (std::vector<std::string>{"bgm_c loop"}));
    bgms.PlayBgm(tables(), 2);   // no record: the default track instead
    EXPECT_EQ(bgms.playingBgmId(), 1);
    EXPECT_EQ(m_Played.back(), "bgm_a loop");
}

TEST_F(CollectionTest, NoDefaultTrackPlaysNothing) {
    m_Tables.Write("Bgm", R"([{"id":2,"resource":"bgm_b","getCondition":"Gold","getConditionParam":1}])");
    m_Tables.Load();
    BgmCollection bgms;
    bgms.PlayBgm(tables(), -1);
    EXPECT_EQ(bgms.playingBgmId(), -1);
    EXPECT_TRUE(m_Played.empty());
    BgmPlayer::SetHandler(nullptr);
    bgms.BuyBgm(tables(), 2, 1);
    EXPECT_NO_THROW(bgms.PlayBgm(tables(), 2));   // no sound manager plugged in: nothing happens
}

}  // namespace
