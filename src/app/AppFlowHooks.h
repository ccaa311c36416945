#pragma once
// The app controller's calls into the screens (view stack, lobby, play screen, popups, coin
// counter, localisation, sound). Kept in one place so the controller reads like its steps; each
// function does one named step of the flow. Main thread only; holds no state.
#include <functional>

#include "src/app/AppManager.h"

class AppFlowHooks {
public:
    static void InitLocalisation();                          // LocalManager.Init
    static void InitViews(GameContext& context);             // hands the views their context, UIViewManager.Init
    static void InitTopCoin(int64_t coins);                  // UITopCoin.Init
    static void PushLandChangeLoading(int landId);           // push UILandChangeLoading {"land_id"} + StartLoading
    static void EndLandChangeLoading();                      // EndLoading when the loading view is in front
    static void PushLobby(bool hidden);                      // push UILobby (hidden at once for the tutorial)
    static void LobbySelStage(int stageId);                  // UILobby.SelStage
    static void PushGame(int stageId, AppReturnCallback returnCallback);  // push UIGame + GameStart
    static void RemoveGame();                                // remove UIGame if open
    static void StartEditPuzzleGame();                       // push UIGame + GameEditPuzzleStart
    static void BackInLobby();                               // the back key in the Lobby state
    static void BackInGame();                                // the back key in the Game state
    static void PushAttendanceReceive(int amount, std::function<void()> receive);
    static void PushAttendanceNext(int amount);
    static void ShowAttendanceToast(int amount);             // toast 2031 with "1008 amount"
    static void RefreshCoin(float seconds);
    static void ShowBasicToast(int textKey);                 // the basic toast with a localised text
    static void ScheduleAttendanceReminder(double delaySeconds);  // title 1056, text 2036
};
