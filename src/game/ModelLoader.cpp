/*
 * Reads a picture and builds its object tree. Load and LoadFile differ only in where the picture
 * comes from and how it is laid out; both hand it to Build, which makes the root, its controller
 * and the pieces. The picture is read before any object is created, so a failed read leaves
 * nothing behind in the scene. For a card, Load first maps the path and at the end merges the
 * finished pieces.
 */
#include "src/game/ModelLoader.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "src/game/Model2DController.h"

namespace {
constexpr const char* kShader = "Velomar/UnlitVertexColor";

// substr shortens the count to what is there, so a string shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
}  // namespace

bool ModelLoader::MapUIOnly(std::string_view name) {
    auto& res = engine::Resources::Main();
    const std::string uiPath = std::string(kUIOnly) + std::string(name);
    // An entry already under "UIOnly/" wins, whether a file of its own or an earlier mapping, so
    // repeated loads map only once.
    if (res.Find(uiPath, {".gltf"})) return true;
    auto file = res.Find(std::string(kModel2D) + std::string(name), {".gltf"});
    if (!file) return false;
    res.Map(uiPath, *file);
    return true;
}

engine::Object* ModelLoader::Load(std::string_view resourcePath, engine::Object* parent) {
    const bool uiOnly = StartsWith(resourcePath, kUIOnly);
    // Must come before the read below, which looks up the mapped path. The result is not checked,
    // because that read decides whether there is a picture.
    if (uiOnly) MapUIOnly(resourcePath.substr(std::string_view(kUIOnly).size()));
    std::optional<engine::PictureModel> model = engine::PictureModel::Load(resourcePath);  // logs its own error
    if (!model) return nullptr;
    // The card copy is merged into one mesh, whose shared edges meet exactly: it needs no overlap.
    engine::Object* root = Build(*model, parent, !uiOnly, uiOnly ? 0.0f : kSeamOverlap);
    if (uiOnly) root->GetComponent<Model2DController>()->SpawnInUI();
    return root;
}

engine::Object* ModelLoader::LoadFile(const std::filesystem::path& file, engine::Object* parent) {
    std::optional<engine::PictureModel> model = engine::PictureModel::LoadFile(file);
    if (!model) return nullptr;
    return Build(*model, parent, true, kSeamOverlap);
}

engine::Object* ModelLoader::Build(const engine::PictureModel& model, engine::Object* parent, bool mirrorX,
                                   float seamOverlap) {
    engine::Object* root = engine::Object::Create(model.name.empty() ? "Model" : model.name, parent);
    auto* controller = root->AddComponent<Model2DController>();
    // Only stored here: the body stays unturned until SpawnInGame adds these angles.
    controller->angleX = model.angleX;
    controller->angleY = model.angleY;
    controller->angleZ = model.angleZ;
    controller->frontToBackSpace = model.frontToBackSpace;

    auto material = engine::Material::Create(kShader);
    // The mirror is applied to the corners rather than as a negative scale on the root, so the
    // transforms hold no reflection.
    const glm::vec3 mirror = mirrorX ? glm::vec3(-1, 1, 1) : glm::vec3(1, 1, 1);
    int index = 0;
    for (const engine::PictureTriangle& tri : model.triangles) {
        std::array<glm::vec3, 3> corners;
        for (int i = 0; i < 3; ++i) corners[static_cast<size_t>(i)] = tri.positions[static_cast<size_t>(i)] * mirror;
        // Taken from the mirrored corners, so the piece's position and its mesh agree.
        const glm::vec3 centre = (corners[0] + corners[1] + corners[2]) / 3.0f;
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetName(model.name + "/" + std::to_string(index));
        // Each piece is transformed on its own, so neighbours' shared edges rasterise a hair apart
        // and the background glints through the solved picture. Pieces grow about their own centre
        // (the centre stays put) so that every corner moves out by at least `seamOverlap` and
        // neighbours overlap instead.
        float nearest = 0.0f;
        // Finds the corner closest to the centre; 0 stands for "none measured yet".
        for (const glm::vec3& c : corners) {
            const float d = glm::length(c - centre);
            nearest = nearest == 0.0f ? d : std::min(nearest, d);
        }
        // The closest corner sets the factor, so the others move further. With corners 0.2, 0.3
        // and 0.4 from the centre and an overlap of 0.006, grow is 1.03 and they move out by
        // 0.006, 0.009 and 0.012. A triangle with a corner practically on its centre keeps its
        // size, which avoids dividing by almost zero.
        const float grow = nearest > 1e-6f ? 1.0f + seamOverlap / nearest : 1.0f;
        mesh->SetVertices({(corners[0] - centre) * grow, (corners[1] - centre) * grow, (corners[2] - centre) * grow});
        mesh->SetColors({tri.colors[0], tri.colors[1], tri.colors[2]});
        mesh->SetIndices({0, 1, 2});

        engine::Object* piece = engine::Object::Create("Triangle" + std::to_string(index), root);
        piece->transform().SetLocalPosition(centre);
        piece->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        ++index;
    }
    return root;
}
