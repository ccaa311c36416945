#pragma once
// Flat meshes of the stage pictures for showing, not for play: the whole picture as one mesh,
// centred, scaled to a height, optionally standing with its bottom edge at y = 0. Meshes are built
// once per picture and size and shared. The lobby's cards and the lands' decorations use them.
// It never changes a loaded picture and never scrambles the triangles.
#include <memory>
#include <string>

namespace engine {
class Mesh;
struct PictureModel;
}

class PictureMesh {
public:
    // The picture at a resource path ("UIOnly/apple", "Model2D/apple"); null when it cannot be read.
    static std::shared_ptr<engine::Mesh> Build(const std::string& resourcePath, float height, bool standing);
    // The same of a picture read already (not cached); null when it has no triangles.
    static std::shared_ptr<engine::Mesh> FromModel(const engine::PictureModel& picture, float height, bool standing);
    static void ClearCache();
};
