#include "src/game/ModelTriangleController.h"

#include "engine/core/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"

namespace {
constexpr const char* kShader = "Velomar/UnlitVertexColor";
constexpr const char* kIntensity = "_Intensity";
}  // namespace

void ModelTriangleController::FaceCamera() {
    engine::Camera* camera = viewCamera.get();
    if (!camera) return;
    engine::Transform& t = transform();
    // Turn to face the camera, then keep only pitch and yaw of that and take the body's roll.
    t.SetRotation(engine::LookRotation(-camera->transform().forward(), {0, 1, 0}));
    const glm::vec3 facing = t.eulerAngles();
    const engine::Transform* parent = t.parent();
    const glm::vec3 body = parent ? parent->eulerAngles() : glm::vec3(0.0f);
    t.SetEulerAngles({facing.x, facing.y, body.x + body.z});
}

void ModelTriangleController::ShowSparklingEffect(float delay) {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    m_SparkleMaterial = engine::Material::Create(kShader);
    renderer->SetMaterial(m_SparkleMaterial);
    StartRoutine(CoSparkle(m_SparkleMaterial, delay));
}

engine::Routine ModelTriangleController::CoSparkle(std::shared_ptr<engine::Material> material, float delay) {
    co_await engine::Wait(delay);
    auto write = [material](const float& v) { material->SetFloat(kIntensity, v); };
    const auto owner = LifeToken();
    engine::TweenManager::Main()
        .To<float>([] { return 1.0f; }, write, kSparklePeak, kSparkleRise)
        .SetTarget(material.get())
        .SetOwner(owner)
        .OnComplete([material, write, owner] {
            engine::TweenManager::Main()
                .To<float>([] { return kSparklePeak; }, write, 1.0f, kSparkleFall)
                .SetTarget(material.get())
                .SetOwner(owner);
        });
}
