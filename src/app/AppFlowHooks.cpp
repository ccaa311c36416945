/*
 * Carries out the app flow's requests on the views, texts, sound and reminders, so the flow needs
 * no view types of its own. Most hooks fetch the view manager, push or look up a view and act on
 * it if one came back. The manager must therefore exist before those hooks run, and InitViews
 * hands it the game context before initialising it.
 */
#include "src/app/AppFlowHooks.h"

#include <cstring>

#include "engine/core/Log.h"
#include "src/app/AppSound.h"
#include "src/game/UIGame.h"
#include "src/lobby/LobbyScreens.h"
#include "src/lobby/UILandChangeLoading.h"
#include "src/lobby/UILobby.h"
#include "src/local/LocalManager.h"
#include "src/local/SoundManager.h"
#include "src/local/UtilLocal.h"
#include "src/services/UtilPush.h"
#include "src/ui/UIAttendanceNextPopup.h"
#include "src/ui/UIAttendanceReceivePopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/ui/UtilString.h"

namespace {
UIViewManager* Views() { return UIViewManager::Instance(); }
// Compares the characters of the type names, not their addresses; without a front view the answer
// is false.
bool FrontIs(const char* typeName) {
    UIView* front = Views()->GetFrontView();
    return front && std::strcmp(front->TypeName(), typeName) == 0;
}
}  // namespace

void AppFlowHooks::InitLocalisation() { LocalManager::Instance()->Init(); }

void AppFlowHooks::InitViews(GameContext& context) {
    Views()->SetContext(&context);
    Views()->Init();
}

void AppFlowHooks::InitTopCoin(int64_t coins) {
    if (UITopCoin* coin = Views()->topCoin.get()) coin->Init(coins);
}

void AppFlowHooks::PushLandChangeLoading(int landId) { LobbyScreens::PushLandChangeLoading(landId); }

void AppFlowHooks::EndLandChangeLoading() { LobbyScreens::EndLandChangeLoading(); }

void AppFlowHooks::PushLobby(bool hidden) {
    UILobby* lobby = Views()->PushView<UILobby>();
    if (lobby && hidden) lobby->HideView();
}

void AppFlowHooks::LobbySelStage(int stageId) {
    if (UILobby* lobby = Views()->GetRegistered<UILobby>()) lobby->SelStage(stageId);
}

// The callback goes to the view manager with the push, and the stage starts only if a view came
// back.
void AppFlowHooks::PushGame(int stageId, AppReturnCallback returnCallback) {
    if (UIGame* game = Views()->PushView<UIGame>(nullptr, std::move(returnCallback))) game->GameStart(stageId);
}

void AppFlowHooks::RemoveGame() {
    if (UIGame* game = Views()->Find<UIGame>()) Views()->RemoveView(game);
}

void AppFlowHooks::StartEditPuzzleGame() {
    if (UIGame* game = Views()->PushView<UIGame>()) game->GameEditPuzzleStart();
}

// With the lobby in front nothing is popped: if its back button is enabled, UIMoreGames is pushed,
// and the sound plays only if that worked. Otherwise the top view goes, but the last one stays:
// two views become one, and one remains one.
void AppFlowHooks::BackInLobby() {
    UIView* front = Views()->GetFrontView();
    if (FrontIs(UILobby::kTypeName)) {
        if (!front->IsBackButton()) return;
        if (LobbyScreens::PushByName("UIMoreGames")) AppSound::Shared().PlayOneShot("popup_negative", 1.0f);
        return;
    }
    if (Views()->GetCount() > 1) Views()->BackView();
}

// The game view handles its own closing, so it is not popped here. A basic popup is popped; with
// any other front view the key does nothing.
void AppFlowHooks::BackInGame() {
    if (FrontIs(UIGame::kTypeName)) {
        static_cast<UIGame*>(Views()->GetFrontView())->OnCloseClick();
        return;
    }
    if (FrontIs(UIBasicPopup::kTypeName)) Views()->BackView();
}

void AppFlowHooks::PushAttendanceReceive(int amount, std::function<void()> receive) {
    // receive is moved only when a popup exists, so the else branch can still call it. It must not
    // be empty, since calling an empty std::function throws.
    if (auto* popup = Views()->PushView<UIAttendanceReceivePopup>()) popup->Create(std::move(receive), amount);
    else receive();   // no popup in this build: the gift is still handed out
}

void AppFlowHooks::PushAttendanceNext(int amount) {
    // The toast text is looked up when the popup runs the callback, not when it is pushed.
    if (auto* popup = Views()->PushView<UIAttendanceNextPopup>())
        popup->Create([] { UIViewManager::Instance()->ShowBasicToast(UtilLocal::Get(2034)); }, amount);
}

void AppFlowHooks::ShowAttendanceToast(int amount) {
    // Builds the inner text first, text 1008, a space and the formatted amount, then passes it as
    // the single argument of text 2031.
    Views()->ShowBasicToast(UtilLocal::Get(2031, {FormatArg(UtilLocal::Get(1008) + " " + UtilString::GetComma(amount))}));
}

void AppFlowHooks::RefreshCoin(float seconds) {
    if (UITopCoin* coin = Views()->topCoin.get()) coin->RefreshCoin(seconds);
}

void AppFlowHooks::ScheduleAttendanceReminder(double delaySeconds) {
    UtilPush::SendLocalPush(UtilLocal::Get(1056), UtilLocal::Get(2036), delaySeconds);
}

void AppFlowHooks::ShowBasicToast(int textKey) { Views()->ShowBasicToast(UtilLocal::Get(textKey)); }
