#pragma once
// The bodies of one puzzle picture that the player lines up. A picture is one body (its model
// root) unless Split cuts it in two: then its pieces hang under two halves, left and right of the
// picture's middle, each turned its own way, and a drag turns the half it starts on. A half that
// lines up while the finger is on it is locked: it settles into its place in the picture and takes
// no more drags, and the other half takes them all.
//
// Sits on the model root, which owns it and the two half objects; Split makes it. Of() works for
// every picture, split or not, so callers need not ask which kind of stage they play.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

class PuzzleBodies : public engine::Component {
    SHARDLANDS_COMPONENT(PuzzleBodies)
public:
    // Cuts a prepared model's pieces in two at the middle of their x (each half as many pieces),
    // hangs each half under a body object at its centre and moves the model's turn onto the first
    // half and `secondTurn` (Euler degrees) onto the second; the model itself faces the player.
    static PuzzleBodies* Split(engine::Object& model, glm::vec3 secondTurn);
    // What the player lines up: the two halves of a split model, else the model itself.
    static std::vector<engine::Object*> Of(engine::Object& model);
    static bool IsLined(const engine::Object& body);   // its pitch and yaw pass the completion test

    const std::vector<engine::Ref<engine::Object>>& bodies() const { return m_Bodies; }
    bool IsLocked(const engine::Object& body) const;
    void Lock(engine::Object& body);                    // takes no more drags; settles into its place (0.2 s)
    bool AllLocked() const;
    // The unlocked half whose centre on the screen lies nearest the point's x (null when both are locked).
    engine::Object* Pick(glm::vec2 screenPoint, const engine::Camera& camera) const;

private:
    std::vector<engine::Ref<engine::Object>> m_Bodies;
    std::vector<bool> m_Locked;
};
