#pragma once
// The hint button of the play screen: it says whether the next hint is free (the free-hint
// cooldown has run out) or costs a rewarded video. The play screen shows it once 2 s of play have
// passed without a hint; its click is the play screen's OnHintClick.
//
// A widget on the play screen's layout; it only shows and hides its own labels and never gives
// the hint itself.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Object;
}
class HintEvent;

class UIHintButton : public engine::Component {
    SHARDLANDS_COMPONENT(UIHintButton)
public:
    engine::Ref<engine::Object> adIcon;     // the video mark
    engine::Ref<engine::Object> adText;     // the video label
    engine::Ref<engine::Object> freeText;   // the free label

    void Show(const HintEvent& hint);       // shows the button with its animation, then the free or the video labels
    bool isShown() const;                   // the button's object is active

    void LoadFields(const engine::SceneReader& reader) override;  // "adIcon", "adText", "freeText"
};
