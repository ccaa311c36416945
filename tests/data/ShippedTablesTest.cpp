// The game's own tables, as packed by the build: they load without an error and follow the
// content plan and the economy the game is balanced for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/support/TestTables.h"
#include "engine/core/Log.h"
#include "src/data/TableCheck.h"
#include "src/data/TableManager.h"

namespace {

class ShippedTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        m_Tables = testtables::UseShippedTables();
    }
    void TearDown() override { engine::Resources::Main().Reset(); }
    const TableManager& Tables() { return m_Tables; }
    TableManager m_Tables;
};

TEST_F(ShippedTablesTest, LoadWithoutErrors) {
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
    EXPECT_EQ(Tables().GetStages().size(), 142u);
    EXPECT_EQ(Tables().GetAllLands().size(), 8u);
    EXPECT_GE(Tables().GetCards().size(), 8u);
    EXPECT_GE(Tables().GetBgms().size(), 8u);
    EXPECT_EQ(Tables().GetCommons().size(), static_cast<size_t>(TableEnums::CommonIdCount));
}

TEST_F(ShippedTablesTest, SourceTablesPassTheCheck) {
    const auto problems = TableCheck::Check(std::filesystem::path(SHARDLANDS_SOURCE_DIR) / "content/tables",
                                            std::filesystem::path(SHARDLANDS_CONTENT_RESOURCES) / "Model2D");
    for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST_F(ShippedTablesTest, FollowTheContentPlan) {
    const auto& t = Tables();
    struct LandCase {
        int id;
        const char* scene;
        bool inUse;
        int firstStage;
        int lastStage;
    };
    for (const auto& c : {LandCase{1, "Land_Meadow", true, 1, 13}, LandCase{2, "Land_Seaside", true, 14, 26},
                          LandCase{3, "Land_Town", true, 27, 40}, LandCase{4, "Land_Peaks", true, 41, 60},
                          LandCase{5, "Land_Oasis", true, 61, 80}, LandCase{6, "Land_Grove", true, 81, 102},
                          LandCase{7, "Land_Polder", true, 103, 122}, LandCase{8, "Land_Bay", true, 123, 142}}) {
        auto land = t.GetLand(c.id);
        ASSERT_TRUE(land);
        EXPECT_EQ(land->resource, c.scene);
        EXPECT_EQ(land->isUse, c.inUse);
        EXPECT_EQ(land->landName, 3000 + c.id);
        EXPECT_EQ(land->landDesc, 3100 + c.id);
        EXPECT_EQ(t.GetStagesByLand(c.id).front()->id, c.firstStage);
        EXPECT_EQ(t.GetLastStageOfLand(c.id)->id, c.lastStage);
    }
    for (int id = 1; id <= 142; ++id) {
        auto s = t.GetStage(id);
        ASSERT_TRUE(s) << id;
        EXPECT_EQ(t.GetStageNum(id), id);
        EXPECT_EQ(s->scriptString, s->stageCondition == StageCondition::Normal ? 0 : 4000 + id) << id;
    }
    EXPECT_FALSE(t.GetNextStage(142)) << "the game ends on Starfall Bay's last stage";
    EXPECT_EQ(t.GetStage(7)->stageCondition, StageCondition::ScriptPrince);
    EXPECT_EQ(t.GetStage(40)->resource, "castle");
    // Each land has one owner's stage, its own, and ends on a decoration (the bird's stage).
    for (const auto& land : t.GetLands()) {
        SCOPED_TRACE(land->resource);
        int owners = 0;
        for (const auto& s : t.GetStagesByLand(land->id)) owners += s->stageCondition == StageCondition::ScriptPrince;
        EXPECT_EQ(owners, 1);
        ASSERT_TRUE(t.GetStage(land->ownerStageId));
        EXPECT_EQ(t.GetStage(land->ownerStageId)->landId, land->id);
        EXPECT_EQ(t.GetLastStageOfLand(land->id)->stageCondition, StageCondition::Deco);
    }
    EXPECT_EQ(t.GetDefaultBgm()->resource, "bgm_morning_meadow");
    EXPECT_EQ(t.GetDefaultCard()->frontResource, "front_01");
}

// The kinds of stage: the first three lands are classic only; from the fourth land on a third to
// a half of the stages play another way, and each kind first comes up in a land of its own (the
// land that teaches it holds no other new kind), so the player meets one new rule at a time; pairs
// of rules come after both were taught.
TEST_F(ShippedTablesTest, KindsComeInLandByLand) {
    const auto& t = Tables();
    struct Introduced {
        StageKind kind;
        int land;
    };
    const Introduced introduced[] = {{StageKind::Silhouette, 4}, {StageKind::TwoAtOnce, 5}, {StageKind::Drift, 6}};
    for (const Introduced& c : introduced) {
        SCOPED_TRACE(std::string(TableEnums::Name(c.kind)));
        std::shared_ptr<const TBStage> first;
        for (const auto& s : t.GetStages())
            if (s->kind == c.kind) {
                first = s;
                break;
            }
        ASSERT_TRUE(first) << "no stage plays this kind";
        EXPECT_EQ(first->landId, c.land);
        for (const auto& s : t.GetStagesByLand(c.land)) {
            const bool older = std::any_of(std::begin(introduced), std::end(introduced),
                                           [&](const Introduced& o) { return o.kind == s->kind && o.land < c.land; });
            EXPECT_TRUE(s->kind == StageKind::Classic || s->kind == c.kind || older) << "stage " << s->id;
        }
    }
    // A pair of rules comes only in a land after the lands that taught each of them.
    for (const auto& s : t.GetStages()) {
        const StageKindRules rules = StageKindRules::Of(s->kind);
        if (!rules.combined()) continue;
        for (const Introduced& c : introduced)
            if ((c.kind == StageKind::Silhouette && rules.silhouette) || (c.kind == StageKind::TwoAtOnce && rules.twoAtOnce) ||
                (c.kind == StageKind::Drift && rules.drift)) {
                EXPECT_GT(s->landId, c.land) << "stage " << s->id;
            }
    }
    for (const auto& land : t.GetLands()) {
        SCOPED_TRACE(land->resource);
        const auto stages = t.GetStagesByLand(land->id);
        const auto other = std::count_if(stages.begin(), stages.end(), [](const auto& s) { return s->kind != StageKind::Classic; });
        if (land->id <= 3) {
            EXPECT_EQ(other, 0);
            continue;
        }
        const double share = static_cast<double>(other) / static_cast<double>(stages.size());
        EXPECT_GE(share, 0.25);
        EXPECT_LE(share, 0.5);
        // A land opens on the rule the player already knows.
        EXPECT_EQ(stages.front()->kind, StageKind::Classic);
    }
}

TEST_F(ShippedTablesTest, EconomyIsFair) {
    const auto& t = Tables();
    // The three tutorial stages are free, ordinary stages.
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(t.GetStage(id)->firstOpenCoin, 0);
        EXPECT_EQ(t.GetStage(id)->stageCondition, StageCondition::Normal);
        EXPECT_EQ(t.GetStage(id)->kind, StageKind::Classic);
    }
    // Every price can be paid by a player who solved every stage before it once with two stars,
    // on top of the starting coins.
    int64_t earned = t.GetCommon(CommonId::CreateUserCoin);
    int64_t spent = 0;
    int priced = 0;
    for (const auto& s : t.GetStages()) {
        if (s->firstOpenCoin > 0) {
            ++priced;
            EXPECT_LE(spent + s->firstOpenCoin, earned) << "stage " << s->id;
            spent += s->firstOpenCoin;
        }
        EXPECT_LE(s->star1, s->star2);
        EXPECT_LE(s->star2, s->star3);
        EXPECT_LE(s->star3, s->rewardMax);
        earned += s->star2;
    }
    EXPECT_GE(priced, 3);
    EXPECT_GT(t.GetCommon(CommonId::LImitTimeStar2), t.GetCommon(CommonId::LimitTimeStar3));
    EXPECT_GT(t.GetCommon(CommonId::AttendanceEventCoinFirst), 0);
    EXPECT_LE(t.GetCommon(CommonId::LobbyTimeEventCool), 30 * 3600);   // a new player gets the lobby gift at once
}

// Land by land: rewards and prices rise from one land to the next, every land's prices can be paid
// in turn by a player who solved every stage before once with two stars, and no land asks for more
// than its own stages pay at two stars plus a new player's coins, so savings never run down over a
// long game.
TEST_F(ShippedTablesTest, EconomyHoldsLandByLand) {
    const auto& t = Tables();
    const int64_t start = t.GetCommon(CommonId::CreateUserCoin);
    int64_t coins = start;
    int prevStar2 = 0, prevRewardMax = 0;
    int64_t prevPrices = 0;
    for (const auto& land : t.GetLands()) {
        SCOPED_TRACE(land->resource);
        const auto stages = t.GetStagesByLand(land->id);
        ASSERT_GE(stages.size(), 10u);
        int64_t paid = 0, prices = 0;
        int star2 = stages.front()->star2, rewardMax = stages.front()->rewardMax, priced = 0;
        for (const auto& s : stages) {
            EXPECT_EQ(s->star2, star2) << "stage " << s->id << ": one reward tier a land";
            EXPECT_EQ(s->rewardMax, rewardMax) << "stage " << s->id;
            if (s->firstOpenCoin > 0) {
                ++priced;
                EXPECT_LE(s->firstOpenCoin, coins) << "stage " << s->id << " cannot be opened";
                coins -= s->firstOpenCoin;
                prices += s->firstOpenCoin;
            }
            coins += s->star2;
            paid += s->star2;
        }
        EXPECT_GE(priced, 2);
        EXPECT_GT(star2, prevStar2) << "a later land pays more";
        EXPECT_GT(rewardMax, prevRewardMax);
        EXPECT_GE(prices, prevPrices) << "a later land asks no less in all";
        EXPECT_LE(prices, paid + start) << "the land lives off the player's savings";
        EXPECT_GE(coins, start / 2) << "the player leaves the land nearly broke";
        // A new land never opens on a price, and the story's stages (decorations and the owner's)
        // are never sold: they wait only for the stage before them.
        EXPECT_EQ(stages.front()->firstOpenCoin, 0) << "stage " << stages.front()->id;
        for (const auto& s : stages) {
            if (s->stageCondition != StageCondition::Normal) {
                EXPECT_EQ(s->firstOpenCoin, 0) << "stage " << s->id;
            }
        }
        prevStar2 = star2;
        prevRewardMax = rewardMax;
        prevPrices = prices;
    }
}

// What a player holds after solving every stage of the first land once with two stars, on top of
// the starting coins, less the stages' opening prices.
int64_t CoinsAfterTheFirstLand(const TableManager& t) {
    int64_t coins = t.GetCommon(CommonId::CreateUserCoin);
    for (const auto& s : t.GetStagesByLand(1)) coins += s->star2 - s->firstOpenCoin;
    return coins;
}

// Cards and music tracks: the first is free, the rest are sold for coins or videos; a player who
// finishes the first land can afford one of each, but not the whole collection, and no item asks
// for an unreasonable number of videos.
TEST_F(ShippedTablesTest, CollectionsFitTheCoinEconomy) {
    const auto& t = Tables();
    const int64_t coins = CoinsAfterTheFirstLand(t);
    ASSERT_GT(coins, 0);
    struct Item {
        int id;
        GetCondtion condition;
        int param;
    };
    auto check = [&](const char* kind, const std::vector<Item>& items) {
        SCOPED_TRACE(kind);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front().condition, GetCondtion::Default) << "the first is the free one";
        int64_t cheapest = INT64_MAX, total = 0;
        int gold = 0, ad = 0;
        for (const Item& i : items) {
            if (i.condition == GetCondtion::Gold) {
                ++gold;
                EXPECT_GT(i.param, 0) << i.id;
                cheapest = std::min<int64_t>(cheapest, i.param);
                total += i.param;
            } else if (i.condition == GetCondtion::Ad) {
                ++ad;
                EXPECT_GE(i.param, 2) << i.id;
                EXPECT_LE(i.param, 10) << i.id;
            }
        }
        EXPECT_GE(gold, 3);
        EXPECT_GE(ad, 2);
        EXPECT_LE(cheapest, coins) << "the first land pays for one";
        EXPECT_GT(total, coins * 4) << "the rest is worth collecting for a while";
    };
    std::vector<Item> cards, bgms;
    for (const auto& c : t.GetCards()) cards.push_back({c->id, c->getCondition, c->getConditionParam});
    for (const auto& b : t.GetBgms()) bgms.push_back({b->id, b->getCondition, b->getConditionParam});
    check("cards", cards);
    check("music", bgms);
}

// Every card has its two pictures and every track its clip and a title in the string table.
TEST_F(ShippedTablesTest, CollectionsHaveTheirPicturesClipsAndTitles) {
    const std::filesystem::path content = SHARDLANDS_CONTENT_RESOURCES;
    for (const auto& c : Tables().GetCards()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(content / "Card" / (c->frontResource + ".png"))) << c->frontResource;
        EXPECT_TRUE(std::filesystem::is_regular_file(content / "Card" / (c->backResource + ".png"))) << c->backResource;
    }
    std::set<std::string> clips;
    for (const auto& b : Tables().GetBgms()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(content / "Music" / (b->resource + ".ogg"))) << b->resource;
        EXPECT_TRUE(clips.insert(b->resource).second) << "two tracks play " << b->resource;
        EXPECT_EQ(b->bgmString, 3200 + b->id) << b->resource;
    }
}

}  // namespace
