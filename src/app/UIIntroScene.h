#pragma once
// The start screen: the game's title assembling from its shards (UIShardTitle), loose shards that
// drift into place around it, a prompt to tap that appears after the intro and then breathes in
// and out, and the closing animation after the tap, which hands over to the application controller (onLoadScene). It reacts to one tap
// only. The app controller hides and destroys it once the lands are ready. At its first frame it
// asks the store for a newer version (ClientVersionChecker); an answer that came in before the
// prompt shows brings up the update popup with the prompt.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
}
class AppManager;
class ClientVersionChecker;

class UIIntroScene : public engine::Component {
    SHARDLANDS_COMPONENT(UIIntroScene)
public:
    static constexpr float kPromptDelay = 6.5f;    // seconds until the tap prompt shows
    static constexpr float kClosingSeconds = 0.9f;

    bool isTouched = false;
    engine::Ref<engine::Object> tapToStart;         // the prompt, with a CanvasGroup
    engine::Ref<engine::Object> title;              // its UIShardTitle assembles during the intro animation
    engine::Ref<engine::Object> shards;             // children drift into place during the intro
    engine::Ref<engine::CanvasGroup> canvasGroup;   // the whole screen, faded by the closing animation
    engine::Ref<ClientVersionChecker> versionChecker;  // on the screen's object (added when the layout has none)
    engine::Ref<AppManager> app;                    // the controller it hands over to (the controller sets it as it starts)

    void onTouch();                                 // the tap (once)
    void onLoadScene();                             // the closing animation has ended
    void SetTrigger(const char* trigger);           // "IntroEnd" starts the closing animation
    bool isUpdate() const { return m_IsUpdate; }
    int introEndTriggers() const { return m_IntroEndTriggers; }

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Start() override;

private:
    bool m_IsUpdate = false;
    int m_IntroEndTriggers = 0;

    void PlayIntroAnimation();
    void ShowUpdatePopup();
    engine::Routine CoTapToStart();
    engine::Routine CoClose();
};
