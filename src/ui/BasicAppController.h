#pragma once
// A controller with a player record and switches but no game behind it: saving counts, the cloud
// text is the record's real one, the stage and lobby calls are remembered, the camera calls are
// counted and the land calls remember the scenes activated. The popup gallery runs on it, and
// screen tests derive their fakes from it to check what a screen asked for.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/data/TableManager.h"
#include "src/ui/IAppController.h"
#include "src/user/Config.h"
#include "src/user/User.h"
#include "src/user/UserSave.h"

class BasicAppController : public IAppController {
public:
    BasicAppController() : m_User(std::make_unique<User>()) {}

    User& user() override { return *m_User; }
    Config& config() override { return m_Config; }
    bool SaveAppLocalData() override { ++saves; return saveSucceeds; }
    std::string GetUserData() override { return UserSave::GetUserData(*m_User); }
    // The record's rules read the tables this controller is given; without any, a cloud text is
    // read against no tables at all.
    void SetUserData(const std::string& text) override { UserSave::SetUserData(*m_User, tables ? *tables : m_NoTables, text); }
    void ApplySoundSwitches() override {}

    void StartGame(int stageId, AppReturnCallback returnCallback) override {
        startedStages.push_back(stageId);
        gameReturn = std::move(returnCallback);
    }
    void StartPicture(const std::string& pictureId, const std::filesystem::path& /*model*/, AppReturnCallback returnCallback) override {
        startedPictures.push_back(pictureId);
        gameReturn = std::move(returnCallback);
    }
    void StartLobby() override { ++lobbyStarts; }
    void LeaveLinkPuzzle(const engine::PictureModel* keep, int /*playSeconds*/) override {
        ++lobbyStarts;
        if (keep) ++linkPuzzlesKept;
    }
    // Like the game's, a scene that is not loaded is not activated and never reported.
    void LoadLand(const std::string& sceneName, std::function<void(bool)> callback) override {
        if (!IsSceneLoaded(sceneName)) return;
        loadedLands.push_back(sceneName);
        if (callback) callback(landLoadSucceeds);
    }
    bool IsSceneLoaded(const std::string& sceneName) const override { return !missingScenes.contains(sceneName); }
    void UpdateDeco() override { ++decoUpdates; }
    LandController* landController() const override { return land; }
    void PushLandChangeLoading(int landId) override { loadingLands.push_back(landId); }
    void EndLandChangeLoading() override { ++loadingEnds; }

    void LandZoomIn(bool /*anim*/) override { ++zoomIns; }
    void LandZoomOut(bool /*anim*/) override { ++zoomOuts; }
    void SetActiveBlurMainCamera(bool active, float /*lerpDuration*/, float /*blurAmount*/) override { cameraBlur = active; }
    void SetActiveBackUIBlur(bool active) override { backBlurs.push_back(active); }

    void ShowAttendance() override { ++attendanceOffers; }
    void ShowAttendanceNext() override {}
    void SetAttendanceNoTouch(bool blocked) override { attendanceNoTouch = blocked; }
    void SendLocalPush() override { calls.push_back("SendLocalPush"); }
    void QuitApplication() override { calls.push_back("QuitApplication"); }

    const TableManager* tables = nullptr;   // set by whoever builds the controller's context

    // What the screens asked for.
    int saves = 0;
    bool saveSucceeds = true;
    std::vector<int> startedStages;
    std::vector<std::string> startedPictures;
    AppReturnCallback gameReturn;
    int lobbyStarts = 0;
    int linkPuzzlesKept = 0;
    std::vector<std::string> loadedLands;
    bool landLoadSucceeds = true;
    std::set<std::string> missingScenes;    // land scenes this game has not loaded
    std::vector<int> loadingLands;
    int loadingEnds = 0;
    int decoUpdates = 0;
    int zoomIns = 0, zoomOuts = 0;
    bool cameraBlur = false;
    std::vector<bool> backBlurs;
    int attendanceOffers = 0;
    bool attendanceNoTouch = false;
    std::vector<std::string> calls;     // the reminder and the quit, in the order asked
    LandController* land = nullptr;     // the active land's controller, when a test gives one

private:
    std::unique_ptr<User> m_User;
    Config m_Config;
    TableManager m_NoTables;
};
