#pragma once
// Mesh helpers of the puzzle. CombineMesh turns a tree of mesh objects into one mesh on its root
// (the stage cards draw a picture as one mesh instead of hundreds of pieces). Stateless; it owns
// nothing and must not be used on a tree that is still being played (it hides the pieces).
#include <memory>

namespace engine {
class Material;
class Object;
}  // namespace engine

class UtilMesh {
public:
    // Merges every mesh under `root` (root included), each by its local-to-world matrix, into one
    // sub-mesh of a new mesh on the root, deactivates the source objects and draws it with `material`.
    static void CombineMesh(engine::Object& root, std::shared_ptr<engine::Material> material);
};
