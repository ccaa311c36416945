#pragma once
// Input state of one frame: the primary pointer (left mouse button or first touch), every touch,
// the back key (Escape on desktop, the Android back button), the mouse wheel and the keys that
// scroll lists, and the text typed with the editing keys (for the focused text field). Screen points are pixels with the
// origin at the bottom-left. The shell (or the script driver) feeds events before each frame;
// down and up states last for exactly one frame.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The keys a text field reacts to besides the typed text itself.
enum class EditKey { Backspace, Enter, Tab };

// The keys that scroll a list: the arrows by a line, Page Up/Down by a page, Home/End to an end.
enum class ScrollKey { Up, Down, Left, Right, PageUp, PageDown, Home, End };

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
    void TypeText(const std::string& utf8) { m_Typed += utf8; }
    void PressEditKey(EditKey key) { m_EditKeys.push_back(key); }
    // The wheel turned by `notches` (y > 0 away from the player, that is up; x > 0 to the right).
    void Scroll(glm::vec2 notches) { m_Scroll += notches; }
    void PressScrollKey(ScrollKey key) { m_ScrollKeys.push_back(key); }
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
    const std::string& typedText() const { return m_Typed; }            // UTF-8 typed this frame
    const std::vector<EditKey>& editKeys() const { return m_EditKeys; } // in the order pressed
    glm::vec2 scrollDelta() const { return m_Scroll; }                  // wheel notches this frame
    const std::vector<ScrollKey>& scrollKeys() const { return m_ScrollKeys; }  // in the order pressed

    // A text field that has the focus wants the platform's text entry (the on-screen keyboard on a
    // phone); the shell passes it on.
    void SetTextEntryWanted(bool wanted) { m_TextEntry = wanted; }
    bool textEntryWanted() const { return m_TextEntry; }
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
    bool m_TextEntry = false;
    std::string m_Typed;
    std::vector<EditKey> m_EditKeys;
    glm::vec2 m_Scroll{0.0f};
    std::vector<ScrollKey> m_ScrollKeys;
    std::vector<Touch> m_Touches;
    int m_ScreenW = 1080;
    int m_ScreenH = 1920;
};

}  // namespace engine
