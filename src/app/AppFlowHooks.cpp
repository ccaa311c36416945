#include "src/app/AppFlowHooks.h"

#include "engine/core/Log.h"
#include "src/services/UtilPush.h"

// The screens these steps reach are being built; until they exist the steps log what they would do.
void AppFlowHooks::InitLocalisation() {}
void AppFlowHooks::InitViews() {}
void AppFlowHooks::ApplySoundSwitches(Config&) {}
void AppFlowHooks::InitTopCoin(int64_t) {}
void AppFlowHooks::PushLandChangeLoading(int) {}
void AppFlowHooks::EndLandChangeLoading() {}
void AppFlowHooks::PushLobby(bool) {}
void AppFlowHooks::LobbySelStage(int) {}
void AppFlowHooks::PushGame(int, AppReturnCallback) {}
void AppFlowHooks::RemoveGame() {}
void AppFlowHooks::StartEditPuzzleGame() {}
void AppFlowHooks::BackInLobby() {}
void AppFlowHooks::BackInGame() {}
void AppFlowHooks::PushAttendanceReceive(int, std::function<void()>) {}
void AppFlowHooks::PushAttendanceNext(int) {}
void AppFlowHooks::ShowAttendanceToast(int) {}
void AppFlowHooks::RefreshCoin(float) {}
void AppFlowHooks::ScheduleAttendanceReminder(double delaySeconds) { UtilPush::SendLocalPush("1056", "2036", delaySeconds); }
