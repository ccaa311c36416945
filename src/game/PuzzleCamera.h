#pragma once
// How the puzzle is looked at: an orthographic camera on the +Z side of the picture looking back
// towards -Z (turned half about Y), drawing the "UI" layer that the pieces are put on. Looking
// from +Z, a piece facing the camera has no yaw or pitch of its own, so its roll follows the
// body's roll exactly and the pieces line up into the picture at any roll; orthographic, so pieces
// at different depths line up exactly. ModelLoader mirrors the Model2D form in x to match.
//
// Stateless helper: the caller owns the camera object it creates.
#include <glm/glm.hpp>

namespace engine {
class Camera;
class Object;
}  // namespace engine

class PuzzleCamera {
public:
    static constexpr float kDistance = 10.0f;          // camera to picture plane (world units)
    static constexpr float kOrthographicSize = 4.6f;   // half the view's height: a 4-unit picture fills a portrait width
    static constexpr glm::vec4 kBackground{0.93f, 0.95f, 0.97f, 1.0f};

    // A camera object named "PuzzleCamera" under `parent` (a scene root when null), set up as above.
    static engine::Camera* Create(engine::Object* parent = nullptr);
};
