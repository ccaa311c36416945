/*
 * Turns a picture's triangles into one flat, vertex-coloured mesh scaled to a wanted height. Build
 * answers from a cache keyed by path, height and standing, and on a miss loads the picture and
 * passes it to FromModel. Equal keys share one mesh object, so a change made to it shows wherever
 * it is used.
 */
#include "src/lobby/PictureMesh.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/model/PictureModel.h"
#include "engine/render/Mesh.h"

namespace {
std::map<std::tuple<std::string, float, bool>, std::shared_ptr<engine::Mesh>>& Cache() {
    static std::map<std::tuple<std::string, float, bool>, std::shared_ptr<engine::Mesh>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<engine::Mesh> PictureMesh::Build(const std::string& resourcePath, float height, bool standing) {
    auto key = std::make_tuple(resourcePath, height, standing);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    auto picture = engine::PictureModel::Load(resourcePath);
    if (!picture) return nullptr;
    auto mesh = FromModel(*picture, height, standing);
    // Failures are not stored, so a later call tries to load again.
    if (mesh) Cache()[key] = mesh;
    return mesh;
}

std::shared_ptr<engine::Mesh> PictureMesh::FromModel(const engine::PictureModel& source, float height, bool standing) {
    if (source.triangles.empty()) return nullptr;
    const engine::PictureModel* picture = &source;
    const glm::vec3 lo = picture->BoundsMin(), hi = picture->BoundsMax();
    // A picture from y = 2 to y = 6 at height 2 gets scale 0.5. The lower limit avoids dividing by
    // zero for a picture with no height.
    const float scale = height / std::max(0.001f, hi.y - lo.y);
    // Centred on x; on y centred, or standing on its bottom edge.
    const glm::vec3 origin((lo.x + hi.x) * 0.5f, standing ? lo.y : (lo.y + hi.y) * 0.5f, 0.0f);
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colours;
    std::vector<std::uint32_t> indices;
    for (const auto& t : picture->triangles)
        for (size_t k = 0; k < 3; ++k) {
            // Taken before the push, so it is the new corner's own index. Corners are not shared:
            // two triangles give six vertices, each with its own colour.
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            glm::vec3 p = (t.positions[k] - origin) * scale;
            p.z = 0.0f;
            vertices.push_back(p);
            colours.push_back(t.colors[k]);
        }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(picture->name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colours));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

// Meshes still held by callers stay alive; the next Build makes new ones.
void PictureMesh::ClearCache() { Cache().clear(); }
