#pragma once
// Sits on a button and plays its one clip through the game's sound (AppSound) whenever the button is
// clicked (a pointer click on its element); the effects switch decides whether it sounds. Its
// object owns it; it holds the clip shared with the bank and does nothing else to the button.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

class ClickSound : public engine::Component, public engine::IPointerClickHandler {
    SHARDLANDS_COMPONENT(ClickSound)
public:
    std::shared_ptr<engine::AudioClip> Sound;      // the clip, set in the layout ("Sound": "Sound/se_click")

    void OnClick();                                // plays Sound once
    void OnPointerClick(engine::PointerEventData& e) override;   // the button's click: OnClick
    void LoadFields(const engine::SceneReader& reader) override;
};
