#include <gtest/gtest.h>

#include "engine/support/EngineFixture.h"
#include "engine/scene/Object.h"
#include "src/ui/UIViewManager.h"
#include "ui/support/RecordingViews.h"

namespace {

using Lines = std::vector<std::string>;

class ViewStackTest : public EngineFixture {
protected:
    CallLog log;
    UIViewManager* views = nullptr;
    LobbyView* lobby = nullptr;
    GameView* game = nullptr;
    PopupView* popup = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Object* root = engine::Object::Create("UI");
        views = root->AddComponent<UIViewManager>();
        lobby = Make<LobbyView>(root, "Lobby", UIView::ViewRenderOption::Opaque);
        game = Make<GameView>(root, "Game", UIView::ViewRenderOption::Opaque);
        popup = Make<PopupView>(root, "Popup", UIView::ViewRenderOption::Transparent);
        EXPECT_EQ(views->RegisterViewsIn(*root), 3);
        views->Init();
        log.Take();
    }
    void TearDown() override {
        EngineFixture::TearDown();
    }
    template <class T>
    T* Make(engine::Object* root, const std::string& label, UIView::ViewRenderOption option) {
        T* v = engine::Object::Create(label, root)->AddComponent<T>();
        v->log = &log;
        v->label = label;
        v->SetRenderOption(option);
        return v;
    }
    Lines Stack() {
        Lines out;
        for (UIView* v : views->ActiveViews()) out.push_back(v->gameObject().name());
        return out;
    }
};

TEST_F(ViewStackTest, InitCallsInitViewOnEveryRegisteredViewInOrder) {
    // `SetUp` has already called `Init` once, so this also shows that a second call reaches every
    // view again.
    views->Init();
    EXPECT_EQ(log.Take(), (Lines{"Lobby.Init", "Game.Init", "Popup.Init"}));
}

TEST_F(ViewStackTest, PushHidesTheFrontViewFullyOrPartlyByTheNewViewsOption) {
    views->PushView<LobbyView>();
    EXPECT_EQ(log.Take(), (Lines{"Lobby.Show"}));
    views->PushView<PopupView>();   // transparent over opaque
    EXPECT_EQ(log.Take(), (Lines{"Lobby.HideTransparent", "Popup.Show"}));
    views->PushView<GameView>();    // opaque over the popup
    // The option of the arriving view counts, not that of the one being covered: the popup is
    // transparent itself but is fully hidden by the opaque game. The lobby further down gets no
    // call.
    EXPECT_EQ(log.Take(), (Lines{"Popup.Hide", "Game.Show"}));
    EXPECT_EQ(Stack(), (Lines{"Lobby", "Popup", "Game"}));
    EXPECT_EQ(views->GetFrontView(), game);
    EXPECT_EQ(views->GetCount(), 3);
}

TEST_F(ViewStackTest, RemovingATransparentPopupShowsTheLobbyAgain) {
    views->PushView<LobbyView>();
    views->PushView<PopupView>();
    log.Take();
    EXPECT_TRUE(views->RemoveView(popup));
    // The lobby was hidden only by `HideTransparent`, yet it returns through the same `Show` as
    // after a full hide.
    EXPECT_EQ(log.Take(), (Lines{"Popup.Hide", "Popup.Remove", "Lobby.Show"}));
}

TEST_F(ViewStackTest, RemovalCallsHideThenTheCallbackThenRemoveThenShowOfTheNewFront) {
    views->PushView<LobbyView>();
    views->PushView<GameView>(nullptr, [this](ViewMessage& out) {
        log.Add("callback firststageid=" + std::to_string(out.value("firststageid", 0)));
    });
    // Filled while the view is open and handed to the callback by reference. The callback would
    // print its default of 0 instead of 1004 if the message were emptied before delivery.
    game->OutMessage()["firststageid"] = 1004;
    log.Take();
    views->RemoveView(game);
    EXPECT_EQ(log.Take(), (Lines{"Game.Hide", "callback firststageid=1004", "Game.Remove", "Lobby.Show"}));
    EXPECT_TRUE(game->OutMessage().empty()) << "the out-message is emptied after delivery";
}

TEST_F(ViewStackTest, ReturnCallbackRunsOnceAndASecondRemovalFindsNone) {
    int calls = 0;
    views->PushView<LobbyView>();
    views->PushView<GameView>(nullptr, [&](ViewMessage&) { ++calls; });
    views->RemoveView(game);
    views->RemoveView(game);  // not open any more: hide and remove run, no callback
    EXPECT_EQ(calls, 1);
}

TEST_F(ViewStackTest, MessagesAreSharedWithTheOpener) {
    auto message = std::make_shared<ViewMessage>(ViewMessage{{"land_id", 2}});
    views->PushView<GameView>(message);
    // Compares the pointers, since opener and view must hold the same message and not equal
    // copies. That is why the 3 written through the view below is read back by the opener.
    EXPECT_EQ(game->InMessage().get(), message.get());
    (*game->InMessage())["land_id"] = 3;
    EXPECT_EQ((*message)["land_id"], 3);
    views->PushView<PopupView>();
    EXPECT_EQ(popup->InMessage(), nullptr) << "every push replaces the in-message, also by none";
}

TEST_F(ViewStackTest, RemovingAViewThatIsNotOpenStillRunsItsSteps) {
    views->PushView<LobbyView>();
    log.Take();
    // The result is true although the game was never pushed, so it does not tell whether the view
    // was open. The lobby is shown again as well.
    EXPECT_TRUE(views->RemoveView(game));
    EXPECT_EQ(log.Take(), (Lines{"Game.Hide", "Game.Remove", "Lobby.Show"}));
    EXPECT_EQ(Stack(), (Lines{"Lobby"}));
}

TEST_F(ViewStackTest, RemovingOnAnEmptyStackReturnsFalseAndCallsNothing) {
    // An empty stack ends the removal before any step, unlike a view that is merely not open,
    // which still gets its hide and remove.
    EXPECT_FALSE(views->RemoveView(game));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(views->GetFrontView(), nullptr);
}

TEST_F(ViewStackTest, RemovingAViewBeneathTheFrontShowsTheFrontOnceMore) {
    views->PushView<LobbyView>();
    views->PushView<GameView>();
    log.Take();
    views->RemoveView(lobby);
    // The game gets `Show` without a hide before it, so a view's `Show` has to cope with being
    // called while it is already in front.
    EXPECT_EQ(log.Take(), (Lines{"Lobby.Hide", "Lobby.Remove", "Game.Show"}));
}

// `openViews` of the three views are pushed in order, then Back is tried once; `closed` is both
// the expected result and whether the count drops by one.
struct BackCase {
    const char* name;
    int openViews;      // lobby, then game, then popup
    bool frontAllowsBack;
    bool closed;
};

class BackViewTest : public ViewStackTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackViewTest, BackClosesTheFrontOnlyWhenAnotherViewIsOpenAndItAllows) {
    const BackCase& c = GetParam();
    UIView* order[] = {lobby, game, popup};
    for (int i = 0; i < c.openViews; ++i) views->PushView(order[i]);
    // With no view open, `GetFrontView` returns null and there is nothing to set the flag on.
    if (c.openViews > 0) views->GetFrontView()->SetIsBackButton(c.frontAllowsBack);
    EXPECT_EQ(views->BackView(), c.closed);
    // Three open views with a willing front leave 2; two with a refusing front stay 2; a lone
    // lobby stays 1, so Back never empties the stack.
    EXPECT_EQ(views->GetCount(), c.closed ? c.openViews - 1 : c.openViews);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackViewTest,
                         ::testing::Values(BackCase{"Empty", 0, true, false}, BackCase{"OnlyTheLobby", 1, true, false},
                                           BackCase{"GameOverLobby", 2, true, true}, BackCase{"FrontRefusesBack", 2, false, false},
                                           BackCase{"PopupOverGame", 3, true, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ViewStackTest, SetFrontMovesTheViewWithoutFrontViewChanged) {
    int changes = 0;
    views->PushView<LobbyView>();
    views->PushView<GameView>();
    views->OnFrontViewChanged = [&] { ++changes; };
    log.Take();
    // Only moves the view: there is no `Remove` line, and code that relies on `OnFrontViewChanged`
    // does not hear of this change of front.
    views->SetFront(lobby);
    EXPECT_EQ(log.Take(), (Lines{"Game.Hide", "Lobby.Show"}));
    EXPECT_EQ(Stack(), (Lines{"Game", "Lobby"}));
    EXPECT_EQ(changes, 0);
}

TEST_F(ViewStackTest, SetFrontTakesOutEveryOccurrence) {
    views->PushView<LobbyView>();
    views->PushView<PopupView>();
    views->PushView<LobbyView>();  // a view may stand twice
    EXPECT_EQ(Stack(), (Lines{"Lobby", "Popup", "Lobby"}));
    // Both lobby entries are taken out before one is put on top; taking out just one would leave
    // Lobby, Popup, Lobby.
    views->SetFront(lobby);
    EXPECT_EQ(Stack(), (Lines{"Popup", "Lobby"}));
}

TEST_F(ViewStackTest, FrontViewChangedAfterEveryPushAndRemoval) {
    std::vector<std::string> fronts;
    // Runs after the stack has changed, so it reads the new front. The last removal leaves none,
    // and the null check turns that into "none".
    views->OnFrontViewChanged = [&] { fronts.push_back(views->GetFrontView() ? views->GetFrontView()->gameObject().name() : "none"); };
    views->PushView<LobbyView>();
    views->PushView<GameView>();
    views->RemoveView(game);
    views->RemoveView(lobby);
    EXPECT_EQ(fronts, (Lines{"Lobby", "Game", "Lobby", "none"}));
}

TEST_F(ViewStackTest, DestroyedViewsAreDroppedBeforeTheNextPush) {
    views->PushView<LobbyView>();
    views->PushView<GameView>();
    // Destroys the object behind the manager's back, without `RemoveView`. From here on `game`
    // must not be followed, so the test asks for the view by its class instead.
    engine::Object::DestroyImmediate(&game->gameObject());
    log.Take();
    views->PushView<PopupView>();
    EXPECT_EQ(Stack(), (Lines{"Lobby", "Popup"}));
    // The hide goes to the lobby, so the destroyed game was dropped before the push looked for the
    // front view.
    EXPECT_EQ(log.Take(), (Lines{"Lobby.HideTransparent", "Popup.Show"}));
    EXPECT_EQ(views->GetRegistered<GameView>(), nullptr);
}

TEST_F(ViewStackTest, ViewsAreFoundByExactClass) {
    auto* derived = engine::Object::Create("Derived")->AddComponent<DerivedLobbyView>();
    views->RegisterView(derived);
    EXPECT_EQ(views->GetRegistered<LobbyView>(), lobby);
    EXPECT_EQ(views->GetRegistered<DerivedLobbyView>(), derived);
    // `Find` searches the open views and `GetRegistered` the registered ones; nothing is open yet.
    EXPECT_EQ(views->Find<LobbyView>(), nullptr);
    views->PushView<DerivedLobbyView>();
    // An open `DerivedLobbyView` is not found as a `LobbyView`, so code that asks for the base
    // class misses its subclasses.
    EXPECT_EQ(views->Find<LobbyView>(), nullptr);
    EXPECT_EQ(views->Find<DerivedLobbyView>(), derived);
}

TEST_F(ViewStackTest, PushingAnUnregisteredClassChangesNothing) {
    views->PushView<LobbyView>();
    log.Take();
    // The lookup fails before the front view is touched, so the lobby gets no hide that nothing
    // would undo.
    EXPECT_EQ(views->PushView<DerivedLobbyView>(), nullptr);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(views->GetCount(), 1);
}

TEST_F(ViewStackTest, RemoveAllRemovesFromTheTopDown) {
    views->PushView<LobbyView>();
    views->PushView<GameView>();
    views->PushView<PopupView>();
    log.Take();
    views->RemoveAll();
    EXPECT_EQ(views->GetCount(), 0);
    // Each removal is a full one, so every uncovered view is shown for a moment before its own
    // turn: `Game.Show` comes right before `Game.Hide`.
    EXPECT_EQ(log.Take(), (Lines{"Popup.Hide", "Popup.Remove", "Game.Show", "Game.Hide", "Game.Remove", "Lobby.Show",
                                 "Lobby.Hide", "Lobby.Remove"}));
}

TEST_F(ViewStackTest, UpdateActiveViewAllShowsActiveOpenViewsBottomFirst) {
    views->PushView<LobbyView>();
    views->PushView<PopupView>();
    // The popup stays in the stack with its object switched off, and the update passes over it.
    popup->gameObject().SetActive(false);
    log.Take();
    views->UpdateActiveViewAll();
    EXPECT_EQ(log.Take(), (Lines{"Lobby.Show"}));
}

TEST_F(ViewStackTest, ACallbackThatOpensAnotherViewLeavesItInFront) {
    views->PushView<LobbyView>();
    // The callback runs between the game's hide and its remove, so the popup is pushed in the
    // middle of the removal. The remaining steps must take out the game and not whatever is on top
    // by then.
    views->PushView<GameView>(nullptr, [this](ViewMessage&) { views->PushView<PopupView>(); });
    views->RemoveView(game);
    EXPECT_EQ(Stack(), (Lines{"Lobby", "Popup"}));
}

}  // namespace
