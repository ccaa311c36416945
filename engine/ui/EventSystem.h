#pragma once
// Turns the primary pointer into UI events, once per frame: it hit-tests the pointer against the
// canvases (highest sort order first; within a canvas the element drawn last is on top), skipping
// graphics that are not raycast targets, lie under a CanvasGroup that lets hits through or under
// an input receiver that is switched off, or fall outside their RectMask2Ds. Then it delivers
// pointer down, up and click to the hit element's handlers (found up the tree), and begin-drag,
// drag and end-drag once the pointer has moved dragThreshold pixels; a drag that starts on an
// element other than the one pressed takes the press away (no click), as a list takes a drag that
// began on one of its buttons. While the UI holds the pointer it claims it (Input::ClaimPointer)
// so the world does not react as well.
//
// The mouse wheel goes to the scroll handlers under the pointer, innermost first, until one moves
// (first asking each for its own axis, then letting a sideways list take an upright wheel). The
// scroll keys go to the list under the pointer, else to the topmost list the player can reach (one
// whose view no popup covers); never while a text field has the keys.
//
// Each engine owns one (Engine::events()), which its UI system drives; tests may make their own. Handlers may destroy or deactivate
// anything, themselves included: the event system holds only weak handles between events.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/PointerEventData.h"

namespace engine {

class Input;
class Graphic;
class Object;
class ScrollRect;

class EventSystem {
public:
    float dragThreshold = 10.0f;  // pixels of movement before a press becomes a drag

    void Process(Input& input);                           // one frame of the primary pointer (after layout)
    Object* Raycast(glm::vec2 screenPoint) const;          // the topmost hit element, or nullptr
    std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint) const;  // every hit, topmost first
    bool IsPointerOverUI() const { return m_OverUI; }      // the pointer was over a hit element this frame
    bool pointerHeld() const { return m_Held; }            // a press that the UI took is in progress
    const PointerEventData& pointerData() const { return m_Data; }
    // The lists the scroll keys try, in order (see above).
    std::vector<ScrollRect*> ScrollKeyTargets(glm::vec2 pointer) const;
    void Reset();                                          // forgets the press in progress (no events)

    // The object up from `start` (itself included) with an active, enabled handler of that kind.
    template <class H>
    static Object* FindHandler(Object* start);
    template <class H, class F>
    static bool Execute(Object* target, F&& call);         // calls every such handler on that object

private:
    PointerEventData m_Data;
    bool m_Held = false;
    bool m_OverUI = false;

    void Press(glm::vec2 p);
    void Move(glm::vec2 p);
    void Release(glm::vec2 p);
    void Wheel(glm::vec2 p, glm::vec2 notches);
    bool Reachable(ScrollRect& list) const;
};

}  // namespace engine

#include "engine/ui/EventSystem.inl"
