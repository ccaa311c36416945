// The stage cards as the lobby shows them: stars by grade, the coins still to pay or the price to
// open, the padlock of a decoration stage that cannot be played yet, a second Init, and a full row
// that takes no third stage.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/support/LobbyFixture.h"
#include "src/lobby/UILobby.h"
#include "src/lobby/UIStageBasicListItem.h"
#include "src/lobby/UIStageCard.h"
#include "src/data/TableManager.h"
#include "src/local/UtilLocal.h"
#include "src/lobby/UIStageDecoListItem.h"
#include "src/user/User.h"

namespace {

class StageCardTest : public LobbyFixture {
protected:
    UIStageCard* Card(int stageId) const {
        for (const auto& r : lobby->stageListItems()) {
            engine::Object* o = r.get();
            if (!o) continue;
            if (auto* basic = o->GetComponent<UIStageBasicListItem>()) {
                for (UIStageCard* c : {basic->first.get(), basic->second.get()})
                    if (c && c->IsInit() && c->id() == stageId) return c;
            } else if (auto* deco = o->GetComponent<UIStageDecoListItem>()) {
                if (deco->card && deco->card->IsInit() && deco->card->id() == stageId) return deco->card.get();
            }
        }
        return nullptr;
    }
    static bool Shown(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }
    // The line under a closed decoration row's title: what opening it takes.
    std::string DecoLine(int stageId) const {
        for (const auto& r : lobby->stageListItems())
            if (engine::Object* o = r.get())
                if (auto* deco = o->GetComponent<UIStageDecoListItem>())
                    if (deco->card && deco->card->id() == stageId && deco->desc) return deco->desc->text();
        ADD_FAILURE() << "no decoration row for stage " << stageId;
        return "";
    }
};

TEST_F(StageCardTest, StarsFollowTheGrade) {
    struct Case {
        int stage, grade;
        bool star1, star2, star3;
    };
    const Case cases[] = {{1, 1, true, false, false}, {2, 2, true, true, false}, {3, 3, true, true, true}};
    for (const Case& c : cases) SetStage(c.stage, c.grade, 10);
    ShowLobby();
    for (const Case& c : cases) {
        UIStageCard* card = Card(c.stage);
        ASSERT_NE(card, nullptr) << c.stage;
        EXPECT_TRUE(Shown(card->front)) << "grade " << c.grade << ": face up";
        EXPECT_FALSE(Shown(card->back)) << "grade " << c.grade;
        EXPECT_EQ(Shown(card->star1), c.star1) << "grade " << c.grade;
        EXPECT_EQ(Shown(card->star2), c.star2) << "grade " << c.grade;
        EXPECT_EQ(Shown(card->star3), c.star3) << "grade " << c.grade;
    }
}

TEST_F(StageCardTest, ThePillTellsTheCoinsLeftOrThePriceToOpen) {
    // Every stage pays up to 60; stage 5 costs 50 to open.
    struct Case {
        const char* name;
        int stage;
        int paid;          // < 0: never opened
        bool pill;
        const char* text;
        UIStageCard::Pill look;
        const char* icon;   // the pill's icon; empty: none shown
    };
    using P = UIStageCard::Pill;
    const Case cases[] = {
        {"paid out", 1, 60, false, "0", P::Reward, "UI/coin"},
        {"five left", 2, 55, true, "+5", P::Reward, "UI/coin"},
        {"a closed stage with a price", 5, -1, true, "50", P::Price, "UI/lock"},
        {"a closed free stage", 3, -1, true, "New", P::New, ""},
    };
    for (const Case& c : cases)
        if (c.paid >= 0) SetStage(c.stage, 3, c.paid);
    ShowLobby();
    for (const Case& c : cases) {
        UIStageCard* card = Card(c.stage);
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_EQ(Shown(card->rewardRoot), c.pill) << c.name;
        EXPECT_EQ(card->remainCoin->text(), c.text) << c.name;
        EXPECT_EQ(card->pill(), c.look) << c.name;
        engine::Object* icon = card->rewardRoot->FindChild("Coin");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->activeSelf(), *c.icon != '\0') << c.name;
        if (*c.icon) {
            EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite(), c.icon) << c.name;
        }
    }
    // A price looks like none of the others: the pill's colour is its own.
    const glm::vec4 price = Card(5)->rewardRoot->GetComponent<engine::Image>()->color;
    EXPECT_NE(price, Card(2)->rewardRoot->GetComponent<engine::Image>()->color);
    EXPECT_NE(price, Card(3)->rewardRoot->GetComponent<engine::Image>()->color);
}

TEST_F(StageCardTest, ThePadlockShowsUntilThePreviousDecorationStageIsSolved) {
    // Stage 4 is the first decoration stage, 6 the next one.
    ShowLobby();
    EXPECT_FALSE(Shown(Card(4)->lockRoot)) << "the first decoration stage is never locked";
    EXPECT_TRUE(Shown(Card(6)->lockRoot)) << "stage 4 is unsolved";
    EXPECT_FALSE(Shown(Card(6)->rewardRoot)) << "a locked stage offers neither a price nor \"New\"";
    EXPECT_FALSE(Shown(Card(5)->lockRoot)) << "ordinary stages have no padlock";
    SetStage(4, 1, 10);
    lobby->HideView();
    Seconds(0.5);
    ShowLobby();
    EXPECT_FALSE(Shown(Card(6)->lockRoot)) << "stage 4 solved";
    EXPECT_TRUE(Shown(Card(6)->rewardRoot)) << "open to play: its mark is back";
}

// A locked decoration row says which stage opens it, as the notice its tap shows does, instead of
// offering to open it; once that stage is solved it says it is free to open.
TEST_F(StageCardTest, ALockedDecorationRowNamesTheStageToSolveFirst) {
    const std::string solveFirst = UtilLocal::Get(1048, {FormatArg(std::to_string(Tables().GetStageNum(4)))});
    const std::string free = UtilLocal::Get(2110);
    ASSERT_NE(solveFirst, free);
    ShowLobby();
    EXPECT_EQ(DecoLine(4), free) << "the first decoration stage is open to everyone";
    EXPECT_EQ(DecoLine(6), solveFirst) << "stage 4 is unsolved";
    SetStage(4, 1, 10);
    lobby->HideView();
    Seconds(0.5);
    ShowLobby();
    EXPECT_EQ(DecoLine(6), free) << "stage 4 solved";
}

TEST_F(StageCardTest, ASecondInitChangesTheIdAndNumberButLoadsNoSecondModel) {
    ShowLobby();
    UIStageCard* card = Card(2);
    ASSERT_NE(card, nullptr);
    const int models = card->modelRoot->transform().childCount();
    int clicked = 0;
    card->Init(3, lobby->Context(), [&](int id) { clicked = id; });
    EXPECT_EQ(card->id(), 3);
    EXPECT_EQ(card->num->text(), "3");
    EXPECT_EQ(card->modelRoot->transform().childCount(), models);
    card->OnClick();
    EXPECT_EQ(clicked, 3);
}

TEST_F(StageCardTest, AFullRowTakesNoThirdStage) {
    ShowLobby();
    engine::Object* row = lobby->stageListItems().front().get();
    ASSERT_NE(row, nullptr);
    auto* basic = row->GetComponent<UIStageBasicListItem>();
    ASSERT_NE(basic, nullptr);
    ASSERT_TRUE(basic->IsInit());
    EXPECT_EQ(basic->Init(3, *lobby), nullptr);
    EXPECT_EQ(basic->first->id(), 1);
    EXPECT_EQ(basic->second->id(), 2);
}

}  // namespace
