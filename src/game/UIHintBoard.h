#pragma once
// The hint board: a small map of where the picture's front lies. A dot sits at the board's
// centre when the picture faces the player; turning it about the vertical axis moves the dot
// sideways, about the horizontal axis up and down, and half a turn moves it by the whole distance
// from `center` to `limitPos`. The play screen shows it once a hint is taken and updates it on
// every frame of play.
//
// A widget on the play screen's layout; it moves only its dot and never turns the picture.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
class Transform;
}

class UIHintBoard : public engine::Component {
    SHARDLANDS_COMPONENT(UIHintBoard)
public:
    engine::Ref<engine::RectTransform> center;     // the board's origin
    engine::Ref<engine::RectTransform> limitPos;   // where half a turn puts the dot (along x)
    engine::Ref<engine::RectTransform> dot;        // the marker of the picture's front

    void UpdateUI(const engine::Transform& target);  // places the dot from the target's local Euler angles
    static int SignedWholeDegrees(float degrees);    // whole degrees of an angle in [0, 360), as (-180, 180]

    void LoadFields(const engine::SceneReader& reader) override;  // "center", "limitPos", "dot"
};
