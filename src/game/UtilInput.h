#pragma once
// Reads the primary pointer (the left mouse button or the first touch) of the running engine.
// Stateless; it owns nothing and changes no input.
#include <glm/glm.hpp>

class UtilInput {
public:
    // The pointer's screen position in pixels from the bottom-left; not divided by the screen size.
    static glm::vec2 GetNormalizedMousePosition();
};
