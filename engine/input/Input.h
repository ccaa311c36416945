#pragma once
// Input state of one frame: the primary pointer (left mouse button or first touch), every touch,
// and the back key (Escape on desktop, the Android back button). Screen points are pixels with the
// origin at the bottom-left. The shell (or the script driver) feeds events before each frame;
// down and up states last for exactly one frame.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement during this frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Feeding (shell, script driver, tests).
    void BeginFrame();                                  // ends last frame's down/up states
    void PointerMove(glm::vec2 screenPoint);
    void PointerDown(glm::vec2 screenPoint);
    void PointerUp(glm::vec2 screenPoint);
    void TouchDown(int fingerId, glm::vec2 screenPoint);
    void TouchMove(int fingerId, glm::vec2 screenPoint);
    void TouchUp(int fingerId, glm::vec2 screenPoint);
    void PressBack() { m_BackDown = true; }
    void SetScreenSize(int width, int height) { m_ScreenW = width; m_ScreenH = height; }

    // Reading.
    bool GetPointerDown() const { return m_PointerDown; }   // pressed this frame
    bool GetPointer() const { return m_PointerHeld; }       // held (including the frame it went down)
    bool GetPointerUp() const { return m_PointerUp; }       // released this frame
    glm::vec2 pointerPosition() const { return m_Pointer; }
    glm::vec2 pointerDelta() const { return m_Pointer - m_PointerLast; }
    int touchCount() const { return static_cast<int>(m_Touches.size()); }
    const Touch& GetTouch(int index) const { return m_Touches[static_cast<size_t>(index)]; }
    const std::vector<Touch>& touches() const { return m_Touches; }
    bool GetBackDown() const { return m_BackDown; }
    int screenWidth() const { return m_ScreenW; }
    int screenHeight() const { return m_ScreenH; }

    // A consumer (the UI) may claim this frame's pointer press so the world does not also react.
    void ClaimPointer() { m_Claimed = true; }
    bool pointerClaimed() const { return m_Claimed; }

private:
    glm::vec2 m_Pointer{0.0f};
    glm::vec2 m_PointerLast{0.0f};
    bool m_PointerDown = false;
    bool m_PointerHeld = false;
    bool m_PointerUp = false;
    bool m_BackDown = false;
    bool m_Claimed = false;
    std::vector<Touch> m_Touches;
    int m_ScreenW = 1080;
    int m_ScreenH = 1920;
};

}  // namespace engine
