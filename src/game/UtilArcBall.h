#pragma once
// Turns the puzzle body by dragging anywhere on the screen: a horizontal drag about the world's
// vertical axis, a vertical drag about the world's horizontal axis; after release the body coasts
// with a speed that decays by `damping` every frame. The tutorial locks one axis at a time.
//
// A picture cut into two bodies sets `pickBody`: each press then picks the body it turns (and
// coasts) until the next press; without it the arc-ball turns its own object, as always.
//
// The play screen adds it (disabled) to the model root, which owns it; disabling it freezes the
// body at once, coasting included. It reads the primary pointer and never claims it.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Object;
}

class UtilArcBall : public engine::Component {
    SHARDLANDS_COMPONENT(UtilArcBall)
public:
    static constexpr float kDragGain = 0.52f;     // degrees per (pixel x speed) per second, while held
    static constexpr float kCoastGain = 0.6f;     // degrees per unit of velocity per second
    static constexpr float kStopSpeed = 0.01f;    // a velocity component at or below this is zeroed

    float damping = 0.97f;          // factor on the coasting speed every frame
    float speed = 5.0f;             // gain from pointer movement (pixels) to turning speed
    glm::vec2 prevPoint{0.0f};      // pointer position of the previous frame
    glm::vec2 velocity{0.0f};       // last drag step times speed; drives the coasting
    bool isDragging = false;        // set by a press (or a press held when enabled), cleared by the release
    bool isHorizontal = true;       // horizontal dragging turns the body
    bool isVertical = true;         // vertical dragging turns the body
    // Which body a press at a screen point turns; null (the default) means this object. A pick
    // that gives null turns nothing until the next press.
    std::function<engine::Object*(glm::vec2)> pickBody;

    engine::Object* body() const;   // what the drags turn now (null when a pick found nothing)
    void DropBody();                // stops turning and coasting until the next press

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::Object> m_Body;   // the picked body, while pickBody is set

    void Pick(glm::vec2 point);
};
