/*
 * Turns a left-button drag with Ctrl or Shift held into touches 0 and 1, mirrored about the window
 * centre. The starting frame fixes the mode, direction and radius and puts both touches down;
 * later frames move them until the button is released, which lifts them.
 */
#include "engine/ui/DesktopGestures.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"

namespace engine {

namespace {
constexpr float kMinRadius = 20.0f;  // fingers never meet at the centre
}

void DesktopGestures::Fingers(glm::vec2 mouse, glm::vec2 centre) {
    glm::vec2 d = mouse - centre;
    float radius = glm::length(d);
    if (m_Mode == Mode::Pinch) {
        // With the mouse 5 pixels from the centre the fingers stay 20 out on either side, 40
        // apart.
        d = m_StartDirection * std::max(radius, kMinRadius);  // only the distance changes
    } else {
        // At the centre itself the angle is undefined and the division would fail, so the starting
        // direction stands in.
        const glm::vec2 dir = radius > 0.001f ? d / radius : m_StartDirection;
        d = dir * m_StartRadius;  // only the angle changes
    }
    m_Fingers[0] = centre + d;
    m_Fingers[1] = centre - d;
}

bool DesktopGestures::Update(Input& in, glm::vec2 mouse, bool left, bool ctrl, bool shift, glm::vec2 screen) {
    const glm::vec2 centre = screen * 0.5f;
    if (m_Mode == Mode::None) {
        if (!left || !(ctrl || shift)) return false;
        m_Mode = ctrl ? Mode::Pinch : Mode::Twist;
        const glm::vec2 d = mouse - centre;
        const float r = glm::length(d);
        m_StartDirection = r > 0.001f ? d / r : glm::vec2(1.0f, 0.0f);
        m_StartRadius = std::max(r, kMinRadius);
        Fingers(mouse, centre);
        in.TouchDown(0, m_Fingers[0]);
        in.TouchDown(1, m_Fingers[1]);
        return true;
    }
    Fingers(mouse, centre);
    // Only the button ends a gesture: letting go of Ctrl or Shift midway changes nothing.
    if (!left) {
        in.TouchUp(0, m_Fingers[0]);
        in.TouchUp(1, m_Fingers[1]);
        m_Mode = Mode::None;
        return true;
    }
    in.TouchMove(0, m_Fingers[0]);
    in.TouchMove(1, m_Fingers[1]);
    return true;
}

}  // namespace engine
