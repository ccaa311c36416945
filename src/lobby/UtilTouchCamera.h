#pragma once
// Lets two fingers roll and dolly the camera it sits on: a twist rolls it about its own forward
// axis, a pinch moves it along the world's forward axis by the change of the fingers' distance.
// Placed on a camera object; it reads the touches after every frame's updates and moves only its
// own object.
#include "engine/scene/Component.h"

namespace engine {
class Input;
}

class UtilTouchCamera : public engine::Component {
    SHARDLANDS_COMPONENT(UtilTouchCamera)
public:
    void Follow(const engine::Input& input);   // one frame's gesture applied to the object

protected:
    void LateUpdate() override;
};
