#pragma once
// Two-finger gestures with a mouse, for desktop testing of pinch and twist: holding Ctrl while
// dragging with the left button makes a pinch about the window centre (two fingers on opposite
// sides of the centre, their distance following the mouse's distance from it); holding Shift makes
// a twist (the fingers keep their distance and turn with the mouse's angle about the centre). The
// shell calls Update once per frame with the mouse state; while a gesture runs it feeds touches 0
// and 1 into Input and returns true, and the shell then leaves the primary pointer alone. It keeps
// only the gesture in progress.
#include <glm/glm.hpp>

namespace engine {

class Input;

class DesktopGestures {
public:
    // mouse: pixels from the bottom-left; screen: window size in pixels.
    bool Update(Input& input, glm::vec2 mouse, bool leftButton, bool ctrl, bool shift, glm::vec2 screen);
    bool active() const { return m_Mode != Mode::None; }

private:
    enum class Mode { None, Pinch, Twist };
    Mode m_Mode = Mode::None;
    glm::vec2 m_StartDirection{1.0f, 0.0f};  // from the centre to the mouse when it started
    float m_StartRadius = 0.0f;
    glm::vec2 m_Fingers[2]{};
    void Fingers(glm::vec2 mouse, glm::vec2 centre);
};

}  // namespace engine
