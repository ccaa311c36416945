#pragma once
// Where the camera stands to show one object of the land whole during the decoration
// presentation: looking the way it looks now, far enough back that the object's bounds fit the
// picture's width with a margin, and a little below the object so that it sits in the upper part
// of the screen, clear of the story line at the bottom. Computes only; the caller moves the camera.
#include <glm/glm.hpp>

namespace engine {
class Camera;
class Object;
}

class DecoFraming {
public:
    // The world box around every mesh under the object, hidden ones included (a decoration is
    // framed before it rises into view). False when it has no mesh.
    static bool Bounds(const engine::Object& target, glm::vec3& centre, glm::vec3& extents);
    // The camera position that frames a box of that centre and half-size, seen along forward,
    // with the camera's up, vertical field of view (degrees) and aspect (width / height).
    static glm::vec3 Position(const glm::vec3& centre, const glm::vec3& extents, const glm::vec3& forward, const glm::vec3& up,
                              float fieldOfView, float aspect, float minDistance);
};
