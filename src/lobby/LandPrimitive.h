#pragma once
// A piece of a land's scenery built from a primitive shape with flat, vertex-coloured faces: a
// ground disc with a soil edge (a hexagon with 6 sides), a cone (tree tops, roofs of towers), a box
// (houses, posts), a prism roof, a low-poly ball (bushes, heads, clouds) or a standing picture of a
// stage (a decoration). Faces are shaded once from a fixed sun so the unlit shader still shows
// form. Set up in the land's scene file; it builds its mesh when it wakes and owns nothing else.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Mesh;
}

class LandPrimitive : public engine::Component {
    SHARDLANDS_COMPONENT(LandPrimitive)
public:
    enum class Shape { Cylinder, Cone, Box, Roof, Ball, Picture };

    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};              // Box/Roof: full size; Cylinder/Cone/Ball: (radius, height, radius)
    int segments = 8;                  // sides of cylinders, cones and balls
    glm::vec4 color{1.0f};             // main colour (tops, walls)
    glm::vec4 sideColor{-1.0f};        // cylinder sides (a soil edge); negative: a darker main colour
    std::string picture;               // Picture: the stage's picture resource ("Model2D/tree")
    float pictureHeight = 3.0f;        // Picture: height of the standing picture

    static std::shared_ptr<engine::Mesh> BuildMesh(Shape shape, glm::vec3 size, int segments, glm::vec4 color, glm::vec4 sideColor);
    static glm::vec4 Shade(glm::vec4 color, glm::vec3 normal);   // the colour under the fixed sun

    void Build();                      // (re)builds the mesh and renderer from the fields
    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Awake() override { Build(); }
};
