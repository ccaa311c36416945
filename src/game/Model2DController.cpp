/*
 * Keeps one list of pieces that the other steps work from. SpawnInGame fills
 * m_TriangleControllers, and InitAlpha and ShowSparklingEffect go through it, so before
 * preparation they reach no piece. SetAlpha writes only to the material InitAlpha made, and every
 * piece holding that material fades at once. The sparkle gives pieces materials of their own,
 * after which the shared alpha no longer reaches them. SpawnInUI works on the object tree alone
 * and needs none of the other calls.
 */
#include "src/game/Model2DController.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "src/game/ModelTriangleController.h"
#include "src/game/UtilMesh.h"

namespace {
constexpr const char* kShader = "Velomar/UnlitVertexColor";
constexpr const char* kStencilShader = "Velomar/StencilUnlitVertexColor";
constexpr int kUiStencilMask = 10;
constexpr float kSparkleSweep = 0.007f;  // seconds per hundredth of the pieces
}  // namespace

void Model2DController::SpawnInGame(engine::Camera* viewCamera, bool isRandom) {
    SpawnInGame(viewCamera, isRandom, engine::Random::Main());
}

void Model2DController::SpawnInGame(engine::Camera* viewCamera, bool isRandom, engine::Random& random) {
    // 1. Every mesh object of the hierarchy, depth first.
    std::vector<engine::Object*> meshes;
    // The walk only collects, and components are added afterwards, so the objects do not change
    // under the walk.
    gameObject().ForEachInTree([&](engine::Object& o) {
        if (o.GetComponent<engine::MeshFilter>()) meshes.push_back(&o);
    });
    // 2. A controller and a random depth for each.
    for (engine::Object* o : meshes) {
        auto* piece = o->AddComponent<ModelTriangleController>();
        piece->viewCamera = viewCamera;
        const float d = random.Range(-frontToBackSpace, frontToBackSpace);
        o->transform().Translate({0.0f, 0.0f, d}, engine::Space::World);
        m_TriangleControllers.emplace_back(piece);
    }
    // 3. The random half turn.
    glm::vec3 flip(0.0f);
    // Drawn after all the depths and only when asked for, so a seeded generator repeats the same
    // layout for the same pieces in the same order.
    if (isRandom) flip = FlipForDraw(random.Range(0, 4000));
    // 4. The body's turn.
    engine::Transform& t = transform();
    // Comes after the depth offsets, so those turn with the body. The angles add per axis: 30
    // about X plus a flip of 180 gives 210.
    t.SetEulerAngles(t.eulerAngles() + glm::vec3(angleX, angleY, angleZ) + flip);
    // 5. The pieces are drawn by the UI's camera.
    const int uiLayer = engine::Layers::NameToLayer("UI");
    for (engine::Object* o : meshes) o->SetLayer(uiLayer);
}

glm::vec3 Model2DController::FlipForDraw(int r) {
    if (r <= 1000) return {0, 0, 0};
    if (r <= 2000) return {180, 0, 0};
    if (r <= 3000) return {0, 180, 0};
    return {0, 0, 180};
}

void Model2DController::InitAlpha() {
    m_SharedMaterial = engine::Material::Create(kShader);
    for (auto& ref : m_TriangleControllers)
        if (ModelTriangleController* piece = ref.get())
            if (auto* renderer = piece->gameObject().GetComponent<engine::MeshRenderer>())
                renderer->SetSharedMaterial(m_SharedMaterial);
}

void Model2DController::SetAlpha(float alpha) {
    if (!m_SharedMaterial) return;
    // Read back first so that only the alpha changes and the colour stays.
    glm::vec4 c = m_SharedMaterial->GetColor("_Color");
    c.a = alpha;
    m_SharedMaterial->SetColor("_Color", c);
}

int Model2DController::Compare(const ModelTriangleController& a, const ModelTriangleController& b) {
    // Equal heights must give 0: std::sort needs an order in which neither of two equal pieces
    // comes first.
    const float ay = a.transform().position().y;
    const float by = b.transform().position().y;
    if (ay < by) return -1;
    if (ay > by) return 1;
    return 0;
}

float Model2DController::SparkleDelay(int index, int count) {
    if (count <= 0) return 0.0f;
    // With 200 pieces the step is 0.007 / 2 = 0.0035 s, so piece 100 starts at 0.35 s and the
    // last, 199, at 0.6965 s. The division is in floats, so counts below 100 work too.
    return kSparkleSweep / (static_cast<float>(count) / 100.0f) * static_cast<float>(index);
}

void Model2DController::ShowSparklingEffect() {
    // Pieces destroyed since preparation drop out of the list.
    std::erase_if(m_TriangleControllers, [](const auto& ref) { return !ref; });
    // 1. Flat again: the depth offsets vanish.
    for (auto& ref : m_TriangleControllers) {
        engine::Transform& t = ref->transform();
        const glm::vec3 p = t.position();
        // Only world z changes, so the heights sorted next are not affected.
        t.SetPosition({p.x, p.y, 0.0f});
    }
    // 2. Bottom to top.
    std::sort(m_TriangleControllers.begin(), m_TriangleControllers.end(),
              [](const auto& a, const auto& b) { return Compare(*a, *b) < 0; });
    // 3., 4. The sweep takes 0.7 s whatever the number of pieces.
    const int n = static_cast<int>(m_TriangleControllers.size());
    for (int i = 0; i < n; ++i) m_TriangleControllers[static_cast<size_t>(i)]->ShowSparklingEffect(SparkleDelay(i, n));
}

void Model2DController::SpawnInUI() {
    auto material = engine::Material::Create(kStencilShader);
    material->SetInt("_StencilMask", kUiStencilMask);
    UtilMesh::CombineMesh(gameObject(), material);
}
