#pragma once
// The side menu: a panel that slides in from the left over the lobby with the three settings
// switches (effects, music, vibration), the ways to the land browser, the card and music
// collections and the more-games popup, the cloud copy of the save, the privacy page, the
// Credits screen and the game's version. A transparent view for the run; the lobby's menu button
// and the coin counter open it.
//
// The panel's anchored position as laid out is where it shows; (0, 0) is where it hides (the
// layout pins the panel's right edge to the screen's left edge there). The first show records the
// laid-out position; every show slides from hidden to it. While the panel slides the back key
// leaves it alone, and while it slides out it takes no touches.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "src/ui/UIView.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
class RectTransform;
class Text;
}  // namespace engine
class TableManager;

class UISideMenu : public UIView {
    SHARDLANDS_COMPONENT(UISideMenu)
public:
    static constexpr float kSlideInSeconds = 0.4f;
    static constexpr float kSlideOutSeconds = 0.65f;

    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;  // the menu's input receiver
    engine::Ref<engine::RectTransform> panel;                // the sliding panel
    engine::Ref<engine::CanvasGroup> backdrop;               // the dimmed screen behind it, faded with the slide
    engine::Ref<engine::Object> soundOn, soundOff, bgmOn, bgmOff, vibrationOn, vibrationOff;
    engine::Ref<engine::Text> version;
    engine::Ref<engine::Object> androidMoreGames;            // the more-games button
    engine::Ref<engine::Object> undoLoad;                    // "Undo last load": shown while a load can be undone

    void ShowView() override;
    void HideView() override;

    void OnCloseClick();
    void OnLandClick();
    void OnCardCollectionClick();
    void OnBgmCollectionClick();
    void OnMyPicturesClick();
    void OnMoreGamesClick();
    void OnConfigSoundClick();
    void OnConfigBgmClick();
    void OnConfigVibrationClick();
    void OnSaveClick();
    void OnLoadClick();
    void OnUndoLoadClick();                  // brings back, once, the progress the last load replaced
    void OnCloudClick();                     // the Cloud view: which folder or server, and the account
    void OnPrivacyClick();
    void OnCreditsClick();                   // the Credits screen (UICredits)

    static std::string PrivacyAddress();      // the studio's site + "/Privacy"
    static std::string VersionText();         // "1.2.3", the build's version
    // Whether a slot's description is an upload time as the game writes it ("yyyy-MM-dd HH:mm:ss",
    // a real date and time): only then is it shown to the player.
    static bool IsUploadTime(const std::string& description);

    bool isFirst() const { return m_IsFirst; }
    glm::vec2 originalPos() const { return m_OriginalPos; }

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;

private:
    bool m_IsFirst = false;
    glm::vec2 m_OriginalPos{0.0f, 0.0f};

    void RefreshSwitches();
    void SlideTo(glm::vec2 target, float seconds);   // the panel and the backdrop together
    engine::Routine CoSlideIn();
    engine::Routine CoSlideOut();
    void PushInsteadOfMenu(const char* viewClass); // pushes that screen and closes the menu; logs when the screen is missing

    // The cloud copy: without network the player is told first; sign-in when needed; then the
    // upload, or the download, its confirmation and the replacement of the record.
    bool TellWhenOffline();                        // toast 2001 when the device has no network
    void SignInThen(std::function<void()> next);
    void SaveData();
    void LoadData();
    void ApplyDownload(const std::string& data);
    bool ReplaceRecord(const std::string& data);    // SetUserData, the save, and the lobby brought up to date; false leaves all as it was
    static bool IsReadableCloudText(const TableManager& tables, const std::string& data);
};
