#pragma once
// The end of the journey, after the first solve of the last stage of the last land: the
// traveller's last line, then every land once more as the player has made it (its name over it,
// a few seconds each), then the credits rolling up, and back to the land the player is on. A tap
// goes on to the next part at once; Skip and the back key end it. A view for the run.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "src/ui/UIView.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
class Object;
class Text;
}  // namespace engine

class UIEnding : public UIView {
    SHARDLANDS_COMPONENT(UIEnding)
public:
    static constexpr float kLineSeconds = 7.0f;     // the traveller's last line
    static constexpr float kLandSeconds = 3.5f;     // each land once more
    static constexpr float kCreditsSeconds = 16.0f; // the credits' roll from below to above

    enum class Part { None, Line, Lands, Credits };

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    engine::Ref<engine::Object> line;               // the panel with the traveller's last line
    engine::Ref<engine::Object> caption;            // the land's name over it
    engine::Ref<engine::Text> captionText;
    engine::Ref<engine::Object> credits;            // the credits' backdrop
    engine::Ref<engine::Object> creditsRoll;        // what rolls up inside it

    void ShowView() override;
    void HideView() override;
    void RemoveView() override;
    void OnTapClick();                              // on to the next part
    void OnSkipClick();                             // the end, at once

    Part part() const { return m_Part; }
    int shownLandId() const { return m_ShownLandId; }   // the land on the screen during the tour

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;

private:
    Part m_Part = Part::None;
    bool m_Tapped = false;
    bool m_Playing = false;
    int m_ShownLandId = -1;
    engine::Tween m_ChangeTweener;

    engine::Routine CoPlay();
    engine::Routine CoWait(float seconds);          // until the time is up or a tap
    void Show(Part part);
};
