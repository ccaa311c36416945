#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CarouselScroll.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "lobby/support/LobbyFixture.h"
#include "src/data/TableManager.h"
#include "src/lobby/UILobby.h"
#include "src/lobby/UIMyLands.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

namespace {

// Three lands: the first two open, the third locked; the player is on the first.
class MyLandsTest : public LobbyFixture {
protected:
    // Replaces the fixture's own set-up, and its order matters. The land table is assigned first
    // because Boot writes landJson to disk and loads it. The player's lands are set after Boot,
    // which creates the player, and before the lobby is shown.
    void SetUp() override {
        landJson = R"([
  {"id":1,"resource":"Land_Meadow","landName":3001,"landDesc":3101,"isUse":true,"ownerStageId":4},
  {"id":2,"resource":"Land_Seaside","landName":3002,"landDesc":3102,"isUse":true,"ownerStageId":0},
  {"id":3,"resource":"Land_Town","landName":3003,"landDesc":3103,"isUse":true,"ownerStageId":0}
])";
        Boot(StandardStages());
        player().playStage.OpenLand(2);
        player().playStage.SetCurLandId(1);
        ShowLobby();
    }

    // Valid only after Boot has loaded the browser's layout and set myLands.
    engine::CarouselScroll& Carousel() { return *myLands->scrollPositionController; }
    // Three seconds are 180 frames of 1/60 s. Checking earlier could catch the browser half faded
    // in.
    void OpenBrowser() {
        views->PushViewByName("UIMyLands");
        Seconds(3.0);   // the zoom, the wait and the fade-in
    }
    // The index counts from zero while land ids in this table start at one, so SettleOn(1) stops
    // on land 2. The half second runs 30 frames, more than the 0.3 passed to ScrollTo, so the
    // settling has happened by the time this returns.
    void SettleOn(int index) {
        Carousel().ScrollTo(index, 0.3f);
        Seconds(0.5);
    }
    // An unset label reads as an empty string, so a comparison with the expected text fails with a
    // message instead of crashing the run.
    std::string Shown(const engine::Ref<engine::Text>& t) const { return t ? t->text() : ""; }
    bool Active(const engine::Ref<engine::Object>& o) const { return o && o->activeSelf(); }
    // The scene loaded last through the controller. An empty string means none has been loaded
    // since the fixture was made; opening the browser on the current land adds none.
    std::string ActiveScene() const { return controller.loadedLands.empty() ? "" : controller.loadedLands.back(); }
};

// ---- a cell's place ---------------------------------------------------------------------------

struct CellCase {
    // Becomes the last part of the generated test's name, so it must be unique within the suite
    // and hold only letters, digits and underscores.
    const char* name;
    float position;
    float scale, alpha, x;
};

class MyLandsCellTest : public MyLandsTest, public ::testing::WithParamInterface<CellCase> {};

// Calls UpdatePosition directly and steps no frame afterwards, so the checks read exactly what
// that call set and no carousel update comes in between.
TEST_P(MyLandsCellTest, ACellShrinksAndFadesTowardsTheEdges) {
    OpenBrowser();
    ASSERT_FALSE(Carousel().cells().empty());
    engine::Object* o = Carousel().cells().front().object.get();
    auto* cell = o->GetComponent<UIMyLandsCell>();
    ASSERT_NE(cell, nullptr);
    cell->UpdatePosition(GetParam().position);
    EXPECT_NEAR(o->transform().localScale().x, GetParam().scale, 1e-5f);
    EXPECT_NEAR(o->transform().localScale().y, GetParam().scale, 1e-5f);
    EXPECT_NEAR(cell->canvasGroup->alpha, GetParam().alpha, 1e-5f);
    EXPECT_NEAR(o->GetComponent<engine::RectTransform>()->anchoredPosition.x, GetParam().x, 1e-3f);   // travel 1080, offset 540
}

// The rows follow one pattern: alpha falls evenly from 1 in the middle to 0 at either edge, scale
// is 0.35 + 0.65 * alpha, and x is 1080 * position - 540. For 0.25 that gives alpha 0.5, scale
// 0.35 + 0.325 = 0.675 and x 270 - 540 = -270.
INSTANTIATE_TEST_SUITE_P(Cells, MyLandsCellTest, ::testing::Values(
    CellCase{"Quarter", 0.25f, 0.675f, 0.5f, -270.0f},
    CellCase{"Middle", 0.5f, 1.0f, 1.0f, 0.0f},
    CellCase{"ThreeQuarters", 0.75f, 0.675f, 0.5f, 270.0f},
    CellCase{"LeftEdge", 0.0f, 0.35f, 0.0f, -540.0f},
    CellCase{"RightEdge", 1.0f, 0.35f, 0.0f, 540.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The land table holds only string keys such as 3001, so the expected titles also depend on the
// English strings that Boot copies and selects. Cells with a negative data index are passed over,
// as they stand for no land.
TEST_F(MyLandsTest, EveryLandInUseHasACellWithItsNumberAndName) {
    OpenBrowser();
    std::vector<std::string> titles;
    for (const auto& c : Carousel().cells())
        if (c.object && c.dataIndex >= 0) titles.push_back(Shown(c.object->GetComponent<UIMyLandsCell>()->title));
    // Sorted so that the comparison does not depend on the order in which the carousel keeps its
    // cells.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Clover Meadow", "Lantern Town", "Shell Bay"}));
    EXPECT_EQ(Carousel().itemCount(), 3);
}

// Each cell shows the picture named after its own land, with the land's name; the number stands in
// only where no picture is. Land 3 is locked: its picture is dimmed under the lock until it opens.
TEST_F(MyLandsTest, EachCellShowsItsOwnLandsPictureAndALockedLandIsDimmedUnderTheLock) {
    struct Seen {
        std::string picture;
        bool sprite = false, number = false, lock = false, dimmed = false;
    };
    // Takes a snapshot keyed by land id, so it can be run again after the lock changes and
    // compared land by land.
    auto look = [&] {
        std::map<int, Seen> seen;
        for (const auto& c : Carousel().cells()) {
            if (!c.object || c.dataIndex < 0) continue;
            auto* cell = c.object->GetComponent<UIMyLandsCell>();
            Seen s;
            for (const auto& child : cell->landImages->children())
                if (child->activeSelf()) {
                    // Joins the names of all active pictures. If two were left on, the result
                    // would read like "Land_Meadow+Land_Town" and fail the comparison, where
                    // keeping just one name could hide the second.
                    s.picture += (s.picture.empty() ? "" : "+") + child->name();
                    auto* image = child->GetComponent<engine::Image>();
                    // Needs both a loaded texture and the path built from the picture's own name;
                    // a right path without a texture does not count.
                    s.sprite = image && image->texture() && image->sprite() == "UI/Lands/" + child->name();
                    s.dimmed = image && image->color.r < 0.6f;
                }
            s.number = cell->number->gameObject().activeSelf();
            s.lock = cell->lockMark->activeSelf();
            // Goes through the cell's data index to find the land, because a cell's place in the
            // carousel's list need not match the land's place in the table.
            seen[myLands->m_CellDatas[static_cast<size_t>(c.dataIndex)].land->id] = s;
        }
        return seen;
    };
    OpenBrowser();
    auto seen = look();
    // Must stop the test on failure: indexing the map below with an id that is absent would add an
    // empty entry instead of reporting the missing cell.
    ASSERT_EQ(seen.size(), 3u);
    // The empty first entry lets the land id serve directly as the index.
    const char* scenes[] = {"", "Land_Meadow", "Land_Seaside", "Land_Town"};
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE("land " + std::to_string(id));
        EXPECT_EQ(seen[id].picture, scenes[id]);
        EXPECT_TRUE(seen[id].sprite) << "the picture is the land's own, loaded";
        EXPECT_FALSE(seen[id].number);
        EXPECT_EQ(seen[id].lock, id == 3);
        EXPECT_EQ(seen[id].dimmed, id == 3);
    }
    // Opened while the browser was away: the next visit shows it open.
    myLands->OnCloseClick();
    Seconds(1.0);
    player().playStage.OpenLand(3);
    OpenBrowser();
    seen = look();
    EXPECT_FALSE(seen[3].lock);
    EXPECT_FALSE(seen[3].dimmed);
}

// ---- the page dots ----------------------------------------------------------------------------

struct DotCase {
    const char* name;
    float value;
    int lit;
};

class MyLandsDotTest : public MyLandsTest, public ::testing::WithParamInterface<DotCase> {};

// Init(5) replaces the three dots made for the lands, so the cases do not depend on the land
// table. Moving to 1.0 first gives a known lit dot, which shows whether the second position
// changed anything.
TEST_P(MyLandsDotTest, TheDotChangesWhenThePositionPassesAWholeItem) {
    UIDotPosition& dots = *myLands->dotPosition;
    dots.Init(5);
    ASSERT_EQ(dots.m_Toggles.size(), 5u);
    dots.OnUpdatePosition(1.0f);
    dots.OnUpdatePosition(GetParam().value);
    EXPECT_EQ(dots.litDot(), GetParam().lit);
}

// Within the range the lit dot is the position rounded down: 2.9 lights dot 2 and 4.99 lights dot
// 4. Positions outside it, such as 5.0 with five dots or -0.1, leave dot 1 lit from the step
// before.
INSTANTIATE_TEST_SUITE_P(Dots, MyLandsDotTest, ::testing::Values(
    DotCase{"AlmostThree", 2.9f, 2},
    DotCase{"PastTheLast", 5.0f, 1},
    DotCase{"BeforeTheFirst", -0.1f, 1},
    DotCase{"First", 0.0f, 0},
    DotCase{"JustBeforeTheEnd", 4.99f, 4},
    DotCase{"HalfWay", 2.5f, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MyLandsTest, InitAgainReplacesTheDots) {
    UIDotPosition& dots = *myLands->dotPosition;
    EXPECT_EQ(dots.m_Toggles.size(), 3u);   // one per land, from the start
    dots.Init(5);
    dots.Init(2);
    ASSERT_EQ(dots.m_Toggles.size(), 2u);
    // Counts the active objects as well as the toggles, since dots left over from the earlier
    // Init(5) would still be on screen even with a list of the right size.
    int shown = 0;
    for (const auto& child : dots.parent->children())
        if (child->activeSelf()) ++shown;
    EXPECT_EQ(shown, 2);
    // Each dot lights its own mark, not the template's.
    for (const auto& t : dots.m_Toggles) {
        ASSERT_TRUE(t && t->graphic);
        EXPECT_EQ(t->graphic->gameObject().parent(), &t->gameObject());
    }
}

// ---- opening and settling ---------------------------------------------------------------------

TEST_F(MyLandsTest, OpeningScrollsToTheCurrentLandAndShowsItsNameDescriptionAndEnterButton) {
    // Changed after the lobby is already showing, so the browser has to read the current land when
    // it opens.
    player().playStage.SetCurLandId(2);
    OpenBrowser();
    // Positions count items from zero, so land 2 rests at 1.0.
    EXPECT_FLOAT_EQ(Carousel().position(), 1.0f);
    EXPECT_EQ(myLands->curLandId(), 2);
    EXPECT_EQ(Shown(myLands->curLandName), "Shell Bay");
    EXPECT_EQ(Shown(myLands->curLandDesc), "Warm sand, turquoise water and a little wooden pier.");
    EXPECT_TRUE(Active(myLands->EnterButton));
    EXPECT_FALSE(Active(myLands->lockLand));
    EXPECT_EQ(myLands->dotPosition->litDot(), 1);
    EXPECT_EQ(FrontView(), "UIMyLands");
    EXPECT_NEAR(myLands->canvasGroup->alpha, 1.0f, 1e-4f);
}

// Below the description: how far the player has come in an open land, and for a locked one the
// land whose stages open it.
TEST_F(MyLandsTest, TheBrowsedLandSaysHowFarThePlayerHasComeOrWhatOpensIt) {
    int coins = 0;
    for (int id : {1, 2, 3}) player().playStage.CreateStage(id);   // the third started, not solved
    player().playStage.SetStage(Tables(), 1, 8, coins);
    player().playStage.SetStage(Tables(), 2, 50, coins);
    const int stars = player().playStage.GetStar(1) + player().playStage.GetStar(2);
    ASSERT_GT(stars, 2) << "a quick solve earns more than one star";
    const int stages = static_cast<int>(Tables().GetStagesByLand(1).size());
    OpenBrowser();
    EXPECT_EQ(Shown(myLands->curLandProgress), "2 of " + std::to_string(stages) + " stages solved, " + std::to_string(stars) +
                                                   " of " + std::to_string(stages * 3) + " stars");
    SettleOn(1);
    EXPECT_EQ(Shown(myLands->curLandProgress), "0 of " + std::to_string(Tables().GetStagesByLand(2).size()) +
                                                   " stages solved, 0 of " +
                                                   std::to_string(Tables().GetStagesByLand(2).size() * 3) + " stars");
    SettleOn(2);
    EXPECT_EQ(Shown(myLands->curLandProgress), "Solve every stage of Shell Bay to open this land.");
}

TEST_F(MyLandsTest, SettlingOnTheBrowsedLandDoesNothing) {
    OpenBrowser();
    // Read after opening, so that zooms made by the opening itself are left out of the comparison.
    const int zooms = controller.zoomIns;
    SettleOn(0);
    EXPECT_TRUE(controller.loadedLands.empty());
    EXPECT_EQ(controller.zoomIns, zooms);
    EXPECT_EQ(myLands->curLandId(), 1);
    EXPECT_EQ(myLands->dotPosition->litDot(), 0);
}

TEST_F(MyLandsTest, SettlingOnAnotherLandActivatesItsSceneWithTheCloseUp) {
    OpenBrowser();
    const int zooms = controller.zoomIns;
    SettleOn(1);
    EXPECT_EQ(controller.loadedLands, std::vector<std::string>{"Land_Seaside"});
    EXPECT_EQ(controller.zoomIns, zooms + 1);
    EXPECT_EQ(myLands->curLandId(), 2);
    EXPECT_EQ(Shown(myLands->curLandName), "Shell Bay");
    EXPECT_EQ(player().playStage.curLandId(), 1);   // browsing changes nothing of the player's
    EXPECT_EQ(controller.saves, 0);
}

TEST_F(MyLandsTest, PressingACellScrollsToItsLand) {
    OpenBrowser();
    for (const auto& c : Carousel().cells())
        if (c.dataIndex == 2) c.object->GetComponent<UIMyLandsCell>()->OnPressedCell();
    Seconds(0.6);
    EXPECT_FLOAT_EQ(Carousel().position(), 2.0f);
    EXPECT_EQ(myLands->curLandId(), 3);
    EXPECT_EQ(myLands->dotPosition->litDot(), 2);
}

TEST_F(MyLandsTest, APopupOverTheBrowserMakesSettlingDoNothing) {
    OpenBrowser();
    // Has to succeed before scrolling: without a popup in front, the browser would act on the
    // settling and the checks below would test something else.
    ASSERT_NE(views->PushView<UIBasicPopup>(), nullptr);
    SettleOn(1);
    EXPECT_TRUE(controller.loadedLands.empty());
    EXPECT_EQ(myLands->curLandId(), 1);
    EXPECT_EQ(Shown(myLands->curLandName), "Clover Meadow");
}

// ---- entering, the lock and closing -----------------------------------------------------------

TEST_F(MyLandsTest, EnteringAnOpenLandSavesItClosesTheBrowserAndTheLobbyListsItsStages) {
    OpenBrowser();
    SettleOn(1);
    myLands->OnSelLandClick();
    Seconds(1.5);
    EXPECT_EQ(player().playStage.curLandId(), 2);
    // Reads the file back. Boot's save was made before any test chose land 2, so this id shows
    // that entering wrote a new one.
    EXPECT_EQ(SavedPlayer().playStage.curLandId(), 2);
    EXPECT_EQ(FrontView(), "UILobby");
    EXPECT_EQ(ActiveScene(), "Land_Seaside");
    EXPECT_EQ(lobby->curLandId(), 2);
    // Just land 2's stages from the standard table, each in a row of its own.
    EXPECT_EQ(lobby->RowStageIds(), (std::vector<std::vector<int>>{{7}, {8}}));
    EXPECT_FALSE(myLands->gameObject().activeSelf());   // faded out
}

TEST_F(MyLandsTest, ALockedLandShowsTheLockAndRefusesToBeEntered) {
    OpenBrowser();
    SettleOn(2);
    EXPECT_TRUE(Active(myLands->lockLand));
    EXPECT_FALSE(Active(myLands->EnterButton));
    EXPECT_EQ(ActiveScene(), "Land_Town");   // a locked land can still be looked at
    // The handler is called directly although the button is hidden, so this tests the refusal
    // inside the handler and not merely the hidden button.
    myLands->OnSelLandClick();
    Seconds(1.0);
    EXPECT_EQ(player().playStage.curLandId(), 1);
    EXPECT_EQ(controller.saves, 0);
    EXPECT_EQ(FrontView(), "UIMyLands");
}

TEST_F(MyLandsTest, CloseAfterBrowsingAnotherLandBringsTheCurrentLandBack) {
    OpenBrowser();
    SettleOn(1);
    myLands->OnCloseClick();
    Seconds(1.0);
    // The exact list also rules out extra loads: one for the browsed land, then one for the way
    // back.
    EXPECT_EQ(controller.loadedLands, (std::vector<std::string>{"Land_Seaside", "Land_Meadow"}));
    EXPECT_EQ(FrontView(), "UILobby");
    EXPECT_EQ(player().playStage.curLandId(), 1);
    EXPECT_EQ(Sounds().back(), "se_exit");
}

TEST_F(MyLandsTest, TheBackKeyAfterBrowsingAnotherLandAlsoBringsTheCurrentLandBack) {
    OpenBrowser();
    SettleOn(2);
    // Leaves through the view manager instead of the close handler, so bringing the scene back
    // must not depend on OnCloseClick being called by the button.
    ASSERT_TRUE(views->BackView());   // what the back key does over the lobby
    Seconds(1.0);
    EXPECT_EQ(ActiveScene(), "Land_Meadow");
    EXPECT_EQ(FrontView(), "UILobby");
    EXPECT_EQ(lobby->curLandId(), 1);
}

TEST_F(MyLandsTest, TheBackKeyWithoutBrowsingLeavesTheScenesAlone) {
    OpenBrowser();
    ASSERT_TRUE(views->BackView());
    Seconds(1.0);
    EXPECT_TRUE(controller.loadedLands.empty());
    EXPECT_EQ(FrontView(), "UILobby");
}

TEST_F(MyLandsTest, ALandWhoseSceneIsMissingHidesItsEnterButtonAndSaysSo) {
    controller.missingScenes = {"Land_Seaside"};
    OpenBrowser();
    SettleOn(1);
    EXPECT_FALSE(Active(myLands->EnterButton));
    EXPECT_FALSE(Active(myLands->lockLand));   // open, only not there
    const auto& lines = engine::Log::AllLines();
    // Looks only for the scene's name, so the message can be reworded as long as it still names
    // the scene.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Land_Seaside") != std::string::npos; }));
    myLands->OnSelLandClick();
    Seconds(1.0);
    EXPECT_EQ(player().playStage.curLandId(), 1);
    EXPECT_EQ(FrontView(), "UIMyLands");
    // Closing still works: the current land's scene is there.
    myLands->OnCloseClick();
    Seconds(1.0);
    EXPECT_EQ(FrontView(), "UILobby");
}

TEST_F(MyLandsTest, CloseStillClosesWhenTheCurrentLandsSceneIsMissing) {
    controller.missingScenes = {"Land_Meadow"};
    OpenBrowser();
    myLands->OnCloseClick();
    Seconds(1.0);
    EXPECT_EQ(FrontView(), "UILobby");
}

}  // namespace
