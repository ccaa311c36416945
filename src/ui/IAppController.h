#pragma once
// What the screens may ask of the game's controller: the player record and its save, starting a
// stage or the lobby, the land scenes, the camera's zoom and blur, the daily gift and its
// reminder, the sound switches and the cloud text. AppManager is the game's one implementation;
// screen tests hand their views a small fake instead of booting the whole game.
//
// Screens reach it only through their GameContext (UIView::Context()), never by looking the
// controller up and never by reading its fields.
#include <filesystem>
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "src/lobby/DecoFraming.h"

namespace engine {
class Object;
struct PictureModel;
}
class Config;
class LandController;
class User;

// The dictionary that views hand back to whoever opened them ("land_id", "firststageid": integers).
using AppViewMessage = nlohmann::json;
using AppReturnCallback = std::function<void(AppViewMessage& outMessage)>;

class IAppController {
public:
    virtual ~IAppController() = default;

    // The player record and switches.
    virtual User& user() = 0;                                                  // the one record; replaced whole by SetUserData
    virtual Config& config() = 0;                                              // the sound, music and vibration switches
    virtual bool SaveAppLocalData() = 0;                                       // writes the whole record; false on any failure
    virtual std::string GetUserData() = 0;                                     // the encrypted cloud text of the record
    virtual void SetUserData(const std::string& text) = 0;                     // replaces the record; throws (record kept) on a bad text
    virtual void ApplySoundSwitches() = 0;                                     // music and effects as config() says

    // Stages, lands and the lobby.
    virtual void StartGame(int stageId, AppReturnCallback returnCallback) = 0; // pushes the play screen for this stage
    // Pushes the play screen for one of the player's own pictures (not a stage of the table): its
    // model file and its name in the record's myPictures.
    virtual void StartPicture(const std::string& pictureId, const std::filesystem::path& model, AppReturnCallback returnCallback) = 0;
    virtual void StartLobby() = 0;                                             // leaves the play screen for the lobby
    // Leaves the play screen after a puzzle from a link for the game's own lands (the tutorial's
    // first stage for a new player). With `keep`, the puzzle goes into My pictures first, with
    // the visitor's time (whole seconds) as its best.
    virtual void LeaveLinkPuzzle(const engine::PictureModel* keep, int playSeconds) = 0;
    virtual void LoadLand(const std::string& sceneName, std::function<void(bool)> callback) = 0;  // activates a loaded land scene
    virtual bool IsSceneLoaded(const std::string& sceneName) const = 0;
    virtual void UpdateDeco() = 0;                                             // shows the solved stages' decorations
    virtual LandController* landController() const = 0;                       // the active land's controller, may be null
    virtual void PushLandChangeLoading(int landId) = 0;                        // the land-change loading screen, started
    virtual void EndLandChangeLoading() = 0;                                   // its closing animation, when it is in front

    // Camera.
    virtual void LandZoomIn(bool anim) = 0;                                    // to the land's close-up
    virtual void LandZoomOut(bool anim) = 0;                                   // back to the land's overview
    // Moves the camera over the given seconds to the decoration presentation's shot of subject
    // (DecoFraming::Choose from the close-up: the whole subject in the upper part of the screen,
    // from the direction nearest the close-up's in which nothing stands in front of it), and keeps
    // what still comes in the way faded until LandZoomOut. A controller without a camera does
    // nothing and gives an invalid shot.
    virtual DecoFraming::Shot LandFrame(const DecoFraming::Subject& /*subject*/, float /*seconds*/) { return {}; }
    virtual void SetActiveBlurMainCamera(bool active, float lerpDuration, float blurAmount) = 0;
    virtual void SetActiveBackUIBlur(bool active) = 0;                         // the blur popups put behind themselves

    // The daily gift and its reminder.
    virtual void ShowAttendance() = 0;                                         // offers today's gift if it is due
    virtual void ShowAttendanceNext() = 0;                                     // shows the next visit's gift
    virtual void SetAttendanceNoTouch(bool blocked) = 0;                       // the blocker while a gift is handed out
    virtual void SendLocalPush() = 0;                                          // schedules the attendance reminder

    // The end of the run, asked for by the player (the save is already on disk).
    virtual void QuitApplication() = 0;                                        // the shell ends after this frame, status 0
};
