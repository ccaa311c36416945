#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
    m_PointerDown = false;
    m_PointerUp = false;
    m_BackDown = false;
    m_Claimed = false;
    m_Typed.clear();
    m_EditKeys.clear();
    m_Scroll = glm::vec2(0.0f);
    m_ScrollKeys.clear();
    m_PointerLast = m_Pointer;
    // Ended touches disappear; the rest become stationary until they move.
    m_Touches.erase(std::remove_if(m_Touches.begin(), m_Touches.end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                    m_Touches.end());
    for (auto& t : m_Touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

void Input::PointerMove(glm::vec2 p) { m_Pointer = p; }

void Input::PointerDown(glm::vec2 p) {
    m_Pointer = p;
    // Makes the delta zero at the press, so the jump to the new point does not read as a drag.
    m_PointerLast = p;
    m_PointerDown = true;
    m_PointerHeld = true;
}

void Input::PointerUp(glm::vec2 p) {
    m_Pointer = p;
    m_PointerUp = true;
    m_PointerHeld = false;
}

void Input::TouchDown(int id, glm::vec2 p) {
    // An id still in the list is restarted in place, so one finger never has two entries.
    for (auto& t : m_Touches)
        if (t.fingerId == id) {
            t = Touch{id, p, {0, 0}, TouchPhase::Began};
            return;
        }
    m_Touches.push_back(Touch{id, p, {0, 0}, TouchPhase::Began});
}

void Input::TouchMove(int id, glm::vec2 p) {
    for (auto& t : m_Touches)
        if (t.fingerId == id) {
            t.deltaPosition += p - t.position;
            t.position = p;
            // A touch that moves in its first frame stays Began, or readers would miss its start.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            return;
        }
}

void Input::TouchUp(int id, glm::vec2 p) {
    for (auto& t : m_Touches)
        if (t.fingerId == id) {
            t.deltaPosition += p - t.position;
            t.position = p;
            t.phase = TouchPhase::Ended;
            return;
        }
}

}  // namespace engine
