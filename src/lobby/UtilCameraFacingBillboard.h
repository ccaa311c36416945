#pragma once
// Keeps its object turned the way the main camera looks (a flat sign or a sprite in the land that
// should always show its face). Placed on an object of a land scene; it turns only its own object,
// after every frame's updates, and does nothing while there is no main camera.
#include "engine/scene/Component.h"

class UtilCameraFacingBillboard : public engine::Component {
    SHARDLANDS_COMPONENT(UtilCameraFacingBillboard)
public:
    void Face();                        // turns the object to the camera's rotation now

protected:
    void LateUpdate() override { Face(); }
};
