#include <gtest/gtest.h>

#include "lobby/support/LobbyFixture.h"
#include "src/app/AppManager.h"
#include "platform/Platform.h"
#include "platform/ads/IAdSdk.h"
#include "src/local/UtilLocal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/lobby/UILobby.h"
#include "src/ui/UIScriptToast.h"
#include "src/lobby/UIStageBasicListItem.h"
#include "src/lobby/UIStageCard.h"
#include "src/lobby/UIStageDecoListItem.h"
#include "src/ui/UIBasicOneButtonPopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

namespace {

// ---- the rows of a land ------------------------------------------------------------------------

struct RowsCase {
    const char* name;
    std::vector<const char*> conditions;     // land 1's stages in table order, ids from 1
    // The expected stage ids, one inner list per row in display order.
    std::vector<std::vector<int>> rows;
};

// Builds the stage table as JSON text, with ids taken from the position: {"Normal", "Deco"} gives
// stage 1 as Normal and stage 2 as Deco, both in land 1. The comma goes before every entry but the
// first. Conditions are pasted in unescaped, so they must be plain words that need no JSON
// escaping.
std::string StagesOf(const std::vector<const char*>& conditions) {
    std::string out = "[";
    for (size_t i = 0; i < conditions.size(); ++i) {
        out += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i + 1) + R"(,"landId":1,"resource":"apple","stageCondition":")" +
               conditions[i] + R"(","scriptString":4004,"star1":10,"star2":20,"star3":40,"rewardMax":60})";
    }
    return out + "]";
}

// The stage list comes from the case, so it has to be handed to Boot in SetUp, before the test
// body shows the lobby and its rows are made.
class LobbyRowsTest : public LobbyFixture, public ::testing::WithParamInterface<RowsCase> {
protected:
    void SetUp() override { Boot(StagesOf(GetParam().conditions)); }
};

TEST_P(LobbyRowsTest, NormalStagesPairUpAndEveryDecorationStageHasARowOfItsOwn) {
    ShowLobby();
    EXPECT_EQ(lobby->RowStageIds(), GetParam().rows);
    // A pair stands either side of the row's middle; a card alone stands in it.
    for (const auto& row : lobby->stageListItems()) {
        auto* basic = row ? row->GetComponent<UIStageBasicListItem>() : nullptr;
        if (!basic) continue;
        const float x = engine::RectTransform::Of(basic->first->gameObject())->anchoredPosition.x;
        if (basic->second->IsInit()) {
            EXPECT_LT(x, 0.0f) << "stage " << basic->first->id() << " is the left card of its pair";
            EXPECT_GT(engine::RectTransform::Of(basic->second->gameObject())->anchoredPosition.x, 0.0f);
        } else {
            EXPECT_EQ(x, 0.0f) << "stage " << basic->first->id() << " is alone in its row";
        }
    }
}

// The name in each case becomes the test's suffix, so names must be unique and free of spaces and
// punctuation, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Rows, LobbyRowsTest, ::testing::Values(
    RowsCase{"NormalNormalNormalDecoNormal", {"Normal", "Normal", "Normal", "Deco", "Normal"}, {{1, 2}, {3}, {4}, {5}}},
    RowsCase{"FourNormals", {"Normal", "Normal", "Normal", "Normal"}, {{1, 2}, {3, 4}}},
    RowsCase{"DecoFirst", {"Deco", "Normal", "Normal"}, {{1}, {2, 3}}},
    RowsCase{"TwoDecosInARow", {"Normal", "Deco", "ScriptPrince", "Normal"}, {{1}, {2}, {3}, {4}}},
    RowsCase{"StoryStageEndsAPair", {"Normal", "ScriptPrince", "Normal", "Normal", "Normal"}, {{1}, {2}, {3, 4}, {5}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Rows are copies of two templates: every part a copied card or row uses lies below that copy, and
// each card's button calls its own card only (a part or listener still pointing into the template
// would draw or answer on the template instead).
const engine::Object* ObjectOf(const engine::Object* o) { return o; }
// A missing component becomes a null object, so the helper below can report it as a missing part
// instead of dereferencing it.
const engine::Object* ObjectOf(const engine::Component* c) { return c ? &c->gameObject() : nullptr; }

// Takes objects and components mixed, since the ObjectOf overloads bring both to an object. The
// ASSERT leaves this helper at the first missing part, so the parts listed after it are not
// checked in that call.
template <class... Parts>
void ExpectAllBelow(const engine::Object& root, const Parts*... parts) {
    for (const engine::Object* o : {ObjectOf(parts)...}) {
        ASSERT_NE(o, nullptr) << "a part of " << root.name() << " is missing";
        bool below = false;
        // The walk starts at the part itself, so a part that sits on the root counts as below it.
        // It ends at the first match or past the topmost parent.
        for (const engine::Object* p = o; p && !below; p = p->parent()) below = p == &root;
        EXPECT_TRUE(below) << o->name() << " is not below " << root.name();
    }
}

// Five stages that give both shared and single rows: 1 and 2 pair up, while 3, 4 and 5 each stand
// alone. That makes the four rows and five cards counted in the test.
class LobbyRowCopiesTest : public LobbyFixture {
protected:
    void SetUp() override { Boot(StagesOf({"Normal", "Normal", "Normal", "Deco", "ScriptPrince"})); }
};

TEST_F(LobbyRowCopiesTest, EveryCopiedRowAndCardUsesItsOwnParts) {
    ShowLobby();
    ASSERT_EQ(lobby->stageListItems().size(), 4u);
    std::vector<UIStageCard*> cards;
    for (const auto& ref : lobby->stageListItems()) {
        engine::Object* row = ref.get();
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row, lobby->basicListItemTemplate.get());
        EXPECT_NE(row, lobby->decoListItemTemplate.get());
        if (auto* basic = row->GetComponent<UIStageBasicListItem>()) {
            ExpectAllBelow(*row, basic->first.get(), basic->second.get());
            cards.push_back(basic->first.get());
            // A row with one stage still has its second card object, which was checked above for
            // its place but was not set up for a stage. Leaving it out keeps the count at one card
            // per stage and spares it the listener check.
            if (basic->second->IsInit()) cards.push_back(basic->second.get());
        } else {
            auto* deco = row->GetComponent<UIStageDecoListItem>();
            ASSERT_NE(deco, nullptr);
            ExpectAllBelow(*row, deco->card.get(), deco->title.get(), deco->desc.get(), deco->info.get(), deco->modelAlphaRoot.get());
            cards.push_back(deco->card.get());
        }
    }
    ASSERT_EQ(cards.size(), 5u);
    for (UIStageCard* card : cards) {
        const engine::Object& own = card->gameObject();
        ExpectAllBelow(own, card->frontImage.get(), card->backImage.get(), card->num.get(), card->remainCoin.get(), card->front.get(),
                       card->back.get(), card->modelRoot.get(), card->star1.get(), card->star2.get(), card->star3.get(), card->rewardRoot.get());
        auto* button = own.GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        // Exactly one: zero would mean a dead button, and two would mean a tap answered twice, for
        // example when a listener was copied along with the card and another was then added.
        EXPECT_EQ(button->onClick.listenerCount(), 1) << own.name() << ": its own card's listener only";
    }
    for (engine::Object* templ : {lobby->basicListItemTemplate.get(), lobby->decoListItemTemplate.get()})
        for (auto* button : templ->GetComponentsInChildren<engine::Button>(true))
            EXPECT_EQ(button->onClick.listenerCount(), 0) << templ->name() << ": the template took a listener";
}

// ---- a tapped card -----------------------------------------------------------------------------

class LobbyClickTest : public LobbyFixture {};

// Stage 1 has paid its full 60, so a replay has no coins left to give and the lobby asks before
// starting. The start flag has to stay false while the question is open and change on OK.
TEST_F(LobbyClickTest, ReplayOfAStageThatHasPaidOutAsksFirstAndStartsOnlyOnOk) {
    SetStage(1, 3, 60);
    ShowLobby();
    lobby->OnStageClick(1);
    ASSERT_EQ(FrontView(), "UIBasicPopup");
    EXPECT_EQ(Popups().back()["main"], Text(1033));
    EXPECT_FALSE(lobby->isGameStart());
    static_cast<UIBasicPopup*>(views->GetFrontView())->OnOKClick();
    EXPECT_TRUE(lobby->isGameStart());
}

// With 10 of 60 paid there are still 50 coins to earn, so no question is put before the replay.
TEST_F(LobbyClickTest, ReplayWithCoinsLeftStartsAtOnce) {
    SetStage(1, 1, 10);
    ShowLobby();
    lobby->OnStageClick(1);
    EXPECT_TRUE(lobby->isGameStart());
    EXPECT_TRUE(Popups().empty());
}

// A record with grade 0 means stage 4 was opened but not solved, which must not unlock stage 6.
// The 500 coins show that having money does not get round the lock.
TEST_F(LobbyClickTest, LockedDecorationStageNamesThePreviousOneAndTakesNoCoins) {
    SetStage(4, 0, 0);   // opened but never solved
    player().userInfo.SetCoin(500);
    ShowLobby();
    lobby->OnStageClick(6);
    ASSERT_EQ(FrontView(), "UIBasicOneButtonPopup");
    EXPECT_EQ(Popups().back()["main"], "Solve stage 4 first!");
    EXPECT_EQ(player().userInfo.coin(), 500);
    // The refused tap must leave no record behind, or stage 6 would count as opened.
    EXPECT_EQ(player().playStage.GetStage(6), nullptr);
    EXPECT_FALSE(lobby->isGameStart());
    EXPECT_EQ(Sounds().back(), "popup_negative");
}

// The counterpart of the locked case: the same tap on stage 6 starts it once stage 4 has a grade.
TEST_F(LobbyClickTest, DecorationStageOpensOnceThePreviousOneIsSolved) {
    SetStage(4, 2, 20);
    ShowLobby();
    lobby->OnStageClick(6);
    EXPECT_TRUE(lobby->isGameStart());
}

struct PriceCase {
    const char* name;
    int64_t coins;
    bool opens;
    int64_t coinsAfter;
};

class LobbyPriceTest : public LobbyFixture, public ::testing::WithParamInterface<PriceCase> {};

// Covers both sides of the price of 50. With 49 coins the stage stays shut and the coin popup
// comes up; with 50 it opens and leaves 0; with 75 it leaves 25.
TEST_P(LobbyPriceTest, APricedStageOpensOnlyWhenTheCoinsReach) {
    player().userInfo.SetCoin(GetParam().coins);
    ShowLobby();
    lobby->OnStageClick(5);   // price 50
    EXPECT_EQ(lobby->isGameStart(), GetParam().opens);
    EXPECT_EQ(player().userInfo.coin(), GetParam().coinsAfter);
    // SetCoin above changes the player in memory only, so after a refusal the save still holds the
    // old 200. After a purchase it must already hold the reduced sum, written by a single save.
    EXPECT_EQ(SavedPlayer().userInfo.coin(), GetParam().opens ? GetParam().coinsAfter : 200);   // 200: the new player's save
    EXPECT_EQ(controller.saves, GetParam().opens ? 1 : 0);
    if (!GetParam().opens) {
        EXPECT_EQ(FrontView(), "UIAdCoinPopup");
    }
}

INSTANTIATE_TEST_SUITE_P(Price, LobbyPriceTest, ::testing::Values(
    PriceCase{"OneShort", 49, false, 49},
    PriceCase{"Exactly", 50, true, 0},
    PriceCase{"More", 75, true, 25}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The player holds 7 coins rather than none, so that a wrongly taken charge would show in the
// balance.
TEST_F(LobbyClickTest, AFreeStageCostsNothing) {
    player().userInfo.SetCoin(7);
    ShowLobby();
    lobby->OnStageClick(2);
    EXPECT_TRUE(lobby->isGameStart());
    EXPECT_EQ(player().userInfo.coin(), 7);
}

// Both choices are made with no time passing between them, while the first stage is still waiting
// for the lobby to fade out. The second must neither replace the first nor queue behind it.
TEST_F(LobbyClickTest, ASecondStageChosenWhileTheFirstStartsIsIgnored) {
    ShowLobby();
    // Sounds played while the lobby was being shown are skipped, so the count below covers the two
    // choices alone.
    const size_t before = Sounds().size();
    lobby->SelStage(1);
    lobby->SelStage(2);
    Seconds(1.0);
    EXPECT_EQ(std::count(Sounds().begin() + static_cast<long>(before), Sounds().end(), "se_cardopen"), 1);
    EXPECT_EQ(controller.startedStages, std::vector<int>{1});
    EXPECT_FALSE(lobby->gameObject().activeSelf());
}

// ---- what the lobby asks of the game -----------------------------------------------------------

class LobbyControllerTest : public LobbyFixture {};

// Checks the order of a start: blur and card sound come at once on the tap, the stage itself after
// the fade. The lobby hands the controller a return callback along with the start, and calling it
// is what frees the lobby for another choice.
TEST_F(LobbyControllerTest, ATappedCardStartsItsStageBehindTheBlurOnceTheLobbyHasFadedOut) {
    ShowLobby();
    EXPECT_FALSE(controller.cameraBlur) << "the shown lobby clears the blur";
    lobby->OnStageClick(2);
    EXPECT_TRUE(controller.cameraBlur);
    EXPECT_TRUE(controller.startedStages.empty()) << "the stage waits for the fade-out";
    EXPECT_EQ(Sounds().back(), "se_cardopen");
    Seconds(0.5);
    EXPECT_EQ(controller.startedStages, std::vector<int>{2});
    ASSERT_TRUE(controller.gameReturn);
    ViewMessage back = ViewMessage::object();
    controller.gameReturn(back);
    EXPECT_FALSE(lobby->isGameStart()) << "back from the stage, another one may start";
}

// Pushes the view directly so that the moment before the fade ends can be seen: decorations are
// updated at once, the gift is offered later. Closing a popup brings the lobby back to the front,
// which repeats the offer but not the decoration update, as the land has not changed.
TEST_F(LobbyControllerTest, ShowingTheLobbyUpdatesTheDecorationsOfANewLandAndOffersTheDailyGiftAfterTheFade) {
    views->PushView<UILobby>();
    EXPECT_EQ(controller.decoUpdates, 1);
    EXPECT_EQ(controller.attendanceOffers, 0);
    Seconds(1.2);
    EXPECT_EQ(controller.attendanceOffers, 1);
    views->ShowBasicPopup([] {}, [] {}, "?");
    static_cast<UIBasicPopup*>(views->GetFrontView())->OnOKClick();
    Seconds(1.2);
    EXPECT_EQ(controller.decoUpdates, 1) << "the same land: its decorations stand";
    EXPECT_EQ(controller.attendanceOffers, 2);
}

// The tutorial state is set before the lobby is shown, because the offer follows the fade-in.
TEST_F(LobbyControllerTest, NoDailyGiftOverTheTutorial) {
    player().tutorial.SetState(Tutorial::State::Tutorial1);
    ShowLobby();
    EXPECT_EQ(controller.attendanceOffers, 0);
}

// Follows the whole way out of a finished land: return from the stage, zoom in, presentation, zoom
// out, then loading land 2 and saving the player there.
TEST_F(LobbyControllerTest, BackFromTheFirstSolveOfTheLandsLastStageZoomsInAndMovesThePlayerToTheNextLand) {
    for (int id = 1; id <= 6; ++id) SetStage(id, 1, 10);
    ShowLobby();
    lobby->SelStage(6);
    Seconds(0.5);
    ASSERT_EQ(controller.startedStages, std::vector<int>{6});
    // Counted after the stage has started, so the one extra save expected at the end belongs to
    // the move to the next land.
    const int savesBefore = controller.saves;
    // This key tells the lobby that the stage was solved for the first time, which sets off the
    // presentation. The grades set above do not do so by themselves.
    ViewMessage back = {{"firststageid", 6}};
    controller.gameReturn(back);
    Frames(1);
    EXPECT_EQ(controller.zoomIns, 1);
    EXPECT_EQ(controller.zoomOuts, 0);
    EXPECT_TRUE(lobby->isDecoCinematic());
    Seconds(25.0);   // the presentation, its skip button's 15 s, the way out and the next land's load
    EXPECT_FALSE(lobby->isDecoCinematic());
    EXPECT_EQ(controller.zoomOuts, 1);
    EXPECT_EQ(controller.loadingLands, std::vector<int>{2});
    EXPECT_EQ(player().playStage.curLandId(), 2);
    EXPECT_EQ(controller.saves, savesBefore + 1);
    EXPECT_EQ(SavedPlayer().playStage.curLandId(), 2);
    EXPECT_EQ(controller.loadedLands, std::vector<std::string>{"Land_Seaside"});
}

// The presentation of a new decoration: Skip is there from the start; a tap on the land before
// the story line brings the line at once, a tap while it comes in shows it whole, the next tap goes
// on; Skip (or the back key) goes straight out at any time.
TEST_F(LobbyControllerTest, ThePresentationAnswersTapsAndSkipFromTheStart) {
    auto tap = [this](glm::vec2 at) {
        for (bool down : {true, false}) {
            engine.input().BeginFrame();
            if (down) engine.input().PointerDown(at);
            else engine.input().PointerUp(at);
            engine.Step(kStep);
        }
        engine.input().BeginFrame();
    };
    const glm::vec2 land(540.0f, 1100.0f);   // the middle of the land, away from the skip button
    struct Case {
        const char* what;
        bool skip;                            // press Skip half a second in (else: tap through)
    } cases[] = {{"tapped through", false}, {"skipped", true}};
    for (const Case& c : cases) {
        for (int id = 1; id <= 4; ++id) SetStage(id, 1, 10);
        ShowLobby();
        lobby->SelStage(4);
        Seconds(0.5);
        ViewMessage back = {{"firststageid", 4}};
        controller.gameReturn(back);
        Frames(1);
        ASSERT_TRUE(lobby->isDecoCinematic()) << c.what;
        EXPECT_TRUE(lobby->decoSkipButton->activeSelf()) << c.what << ": Skip shows from the start";
        Seconds(0.5);
        auto* story = lobby->scriptToast->GetComponent<UIScriptToast>();
        if (c.skip) {
            lobby->OnDecoSkipClick();
        } else {
            EXPECT_FALSE(lobby->scriptToast->activeSelf()) << "the story line comes after the decoration";
            tap(land);
            Frames(2);
            ASSERT_TRUE(lobby->scriptToast->activeSelf()) << "a tap brings the line at once";
            EXPECT_TRUE(story->IsShowing());
            tap(land);
            EXPECT_FALSE(story->IsShowing()) << "the second tap shows the line whole";
            EXPECT_TRUE(lobby->isDecoCinematic()) << "and the presentation waits for the next";
            tap(land);
        }
        Seconds(3.5);   // the way out of the land and the lobby's fade-in
        EXPECT_FALSE(lobby->isDecoCinematic()) << c.what;
        EXPECT_EQ(player().playStage.GetStar(4), 1) << c.what;
        Seconds(2.0);
    }
}

struct TimedGiftCase {
    const char* name;
    const char* adMode;     // the fake ad network: reward, close, nofill
    bool paid;
    int toastKey;           // the last toast's text key
};

class LobbyTimedGiftTest : public LobbyFixture, public ::testing::WithParamInterface<TimedGiftCase> {};

TEST_P(LobbyTimedGiftTest, TheTimedGiftPaysOnlyForAWatchedVideo) {
    platform::FakeAdSdk::Mode mode;
    ASSERT_TRUE(platform::FakeAdSdk::ParseMode(GetParam().adMode, mode));
    auto* sdk = dynamic_cast<platform::FakeAdSdk*>(&platform::Platform::Ads());
    ASSERT_NE(sdk, nullptr);
    sdk->SetMode(mode);
    player().lobbyTimeEvent = LobbyTimeEvent();   // taken long ago: ready
    ASSERT_TRUE(player().lobbyTimeEvent.IsGet(Tables()));
    const int64_t coins = player().userInfo.coin();
    const int amount = player().lobbyTimeEvent.GetCoinAmount(Tables());
    ShowLobby();
    lobby->OnLobbyTimeEventClick();
    Seconds(1.5);
    EXPECT_EQ(player().userInfo.coin(), coins + (GetParam().paid ? amount : 0));
    EXPECT_EQ(controller.saves, GetParam().paid ? 1 : 0);
    EXPECT_EQ(player().lobbyTimeEvent.IsGet(Tables()), !GetParam().paid);
    ASSERT_FALSE(Toasts().empty());
    const std::string expected = GetParam().toastKey == 2031
                                     ? UtilLocal::Get(2031, {FormatArg(UtilLocal::Get(1008) + " " + std::to_string(amount))})
                                     : Text(GetParam().toastKey);
    EXPECT_EQ(Toasts().back()["message"], expected);
}

INSTANTIATE_TEST_SUITE_P(TimedGift, LobbyTimedGiftTest, ::testing::Values(
    TimedGiftCase{"Watched", "reward", true, 2031},
    TimedGiftCase{"ClosedEarly", "close", false, 2002},
    TimedGiftCase{"NoVideo", "nofill", false, 2003}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- the back key ------------------------------------------------------------------------------

// The back key belongs to the game's controller: these run on the real one.
class LobbyBackTest : public LobbyFixture {
protected:
    void SetUp() override { Boot(StandardStages(), Controller::Game); }
};

// Ten frames are too few for the fade-in to finish, and the ASSERT confirms that before the key is
// pressed. The view count then shows that nothing was opened over the lobby.
TEST_F(LobbyBackTest, BackWhileTheLobbyFadesInDoesNothing) {
    app->AppStart();
    Frames(10);
    ASSERT_FALSE(lobby->IsBackButton());
    PressBack();
    EXPECT_EQ(FrontView(), "UILobby");
    EXPECT_EQ(views->GetCount(), 1);
}

TEST_F(LobbyBackTest, BackDuringADecorationsPresentationSkipsIt) {
    for (int id = 1; id <= 4; ++id) SetStage(id, 1, 10);
    ShowLobby();
    ViewMessage back = {{"firststageid", 4}};
    lobby->ReturnCallback(back);
    Seconds(1.0);
    ASSERT_TRUE(lobby->isDecoCinematic());
    PressBack();
    Seconds(3.5);
    EXPECT_FALSE(lobby->isDecoCinematic()) << "the back key skips the presentation";
}

TEST_F(LobbyBackTest, BackOnTheShownLobbyOpensMoreGames) {
    ShowLobby();
    ASSERT_TRUE(lobby->IsBackButton());
    PressBack();
    EXPECT_EQ(FrontView(), "UIMoreGames");
    EXPECT_EQ(Sounds().back(), "popup_negative");
}

// Stage 1 has paid out, so its tap brings up the replay question. Back has to answer it as a
// cancel, or the lobby would go on believing a stage is starting.
TEST_F(LobbyBackTest, BackOverAPopupInTheLobbyClosesThePopup) {
    SetStage(1, 3, 60);
    ShowLobby();
    lobby->OnStageClick(1);
    ASSERT_EQ(FrontView(), "UIBasicPopup");
    PressBack();
    EXPECT_EQ(FrontView(), "UILobby");
    EXPECT_FALSE(lobby->isGameStart());   // the dismissal runs the cancel action
}

// During play Back leaves the coin popup where it is, yet a basic popup opened on top of it does
// close. The last check finds the coin popup in front again, so one key press removed one view.
TEST_F(LobbyBackTest, BackDuringPlayLeavesAnyViewButThePlayScreenAndTheBasicPopup) {
    player().userInfo.SetCoin(0);
    ShowLobby();
    lobby->SelStage(1);
    Seconds(1.0);
    // The popups must be opened in the game state, since in the lobby Back follows other rules.
    ASSERT_EQ(app->state(), AppManager::State::Game);
    views->ShowAdCoinPopup();
    ASSERT_EQ(FrontView(), "UIAdCoinPopup");
    PressBack();
    EXPECT_EQ(FrontView(), "UIAdCoinPopup");
    views->ShowBasicPopup([] {}, [] {}, "?");
    PressBack();
    EXPECT_EQ(FrontView(), "UIAdCoinPopup");
}

// ---- the review prompt -------------------------------------------------------------------------

struct ReviewCase {
    const char* name;
    // Stages from 1 up to this id get a record, so 0 leaves the land untouched.
    int lastOpenStage;        // 0: none opened in the land
    bool shownBefore;
    bool attendanceDue;
    bool due;
};

class LobbyReviewTest : public LobbyFixture, public ::testing::WithParamInterface<ReviewCase> {};

// Asks the lobby for its decision without showing it, so no prompt or gift has to appear for the
// answer to be checked.
TEST_P(LobbyReviewTest, ThePromptComesOnceFarEnoughInAndNotOverTheDailyGift) {
    // ReviewLimitStage is 2 in the test tables.
    for (int id = 1; id <= GetParam().lastOpenStage; ++id) SetStage(id, 1, 10);
    player().history.SetIsShowReview(GetParam().shownBefore);
    // A freshly made event counts as a gift still to be taken, which holds the prompt back.
    if (GetParam().attendanceDue) player().attendanceEvent = AttendanceEvent();
    EXPECT_EQ(lobby->IsReviewDue(player()), GetParam().due);
}

// The first four cases move across the limit of 2: one opened stage is too few, two are enough.
// The last two keep five opened stages, well past the limit, and change a single condition each,
// so either one alone must be enough to stop the prompt.
INSTANTIATE_TEST_SUITE_P(Review, LobbyReviewTest, ::testing::Values(
    ReviewCase{"NothingOpened", 0, false, false, false},
    ReviewCase{"BelowTheLimit", 1, false, false, false},
    ReviewCase{"AtTheLimit", 2, false, false, true},
    ReviewCase{"PastTheLimit", 5, false, false, true},
    ReviewCase{"ShownBefore", 5, true, false, false},
    ReviewCase{"GiftDue", 5, false, true, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
