#pragma once
// How the lobby and the app controller reach the screens they open or look for: by class name
// when the screen belongs to another part of the game (the play screen, the side menu, the share
// screen), and the land-change loading view and the story line by their own types. Main thread
// only; holds no state.
#include <string>

namespace engine {
class Object;
}
class UIView;

class LobbyScreens {
public:
    static UIView* FindOpen(const std::string& typeName);       // first open view of that class name
    static UIView* PushByName(const std::string& typeName);     // pushes a registered view; null when none
    static bool IsGameOpen();                                    // a UIGame is on the stack
    static void PushLandChangeLoading(int landId);              // push with {"land_id"} and StartLoading
    static bool IsLandChangeLoadingOpen();
    static void EndLandChangeLoading();                          // EndLoading when the loading view is in front
    static void EndLandChangeLoadingSoon();                      // CoEndLoading on the open loading view
    static void ShowScriptToast(engine::Object* toast, const std::string& text);
    static void HideScriptToast(engine::Object* toast);
};
