#pragma once
// One pointer's event as the event system hands it to UI handlers, and the handler interfaces a
// component implements to receive them. Handlers are found on the hit object or its parents (the
// first object up the tree with a handler of that kind takes the event). A handler may change
// `position` before passing the event on (a nested list passes drags to its parent this way).
// Plain data; the event system owns the live record for the pointer.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Object;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, bottom-left origin
    glm::vec2 delta{0.0f};          // movement since the last event
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    Ref<Object> pointerEnter;       // the object hit now
    Ref<Object> pointerPress;       // the object that took the press (receives up and click)
    Ref<Object> pointerDrag;        // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    glm::vec2 scrollDelta{0.0f};    // wheel notches (y > 0 up, x > 0 right), for scroll handlers
    bool wheelAnyAxis = false;      // a scroll handler may turn a wheel of the other axis into its own
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;  // on press, before any movement
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
// Takes the mouse wheel over it; returns whether it moved. A handler that did not move passes
// the wheel on to the next one up the tree (a list at its end, a sideways list under an upright
// one).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual bool OnScroll(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
