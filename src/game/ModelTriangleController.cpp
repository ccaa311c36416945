#include "src/game/ModelTriangleController.h"

#include <cstring>

#include "engine/core/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"

namespace {
constexpr const char* kShader = "Velomar/UnlitVertexColor";
constexpr const char* kIntensity = "_Intensity";
}  // namespace

namespace {
// The facing rule gives every piece of a body the same world rotation: it depends only on the
// camera's rotation and the body's. The last answer is kept, so a body's pieces work it out once a
// frame instead of once each.
struct FacingMemo {
    bool valid = false;
    bool hasParent = false;
    glm::quat camera{1, 0, 0, 0};
    glm::quat body{1, 0, 0, 0};
    glm::quat local{1, 0, 0, 0};  // the local rotation that Transform::SetRotation gives the facing
};

bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof(glm::quat)) == 0; }

// Turn to face the camera, then keep only pitch and yaw of that and take the body's roll.
glm::quat FacingRotation(const engine::Transform& camera, const engine::Transform* parent) {
    const glm::quat parentRotation = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
    const glm::quat look = engine::LookRotation(-camera.forward(), {0, 1, 0});
    // The piece's world rotation after taking `look`, as its local rotation would give it back.
    const glm::quat local = glm::normalize(parent ? glm::inverse(parentRotation) * look : look);
    const glm::quat world = parent ? glm::normalize(parentRotation * local) : local;
    const glm::vec3 facing = engine::EulerFromQuat(world);
    const glm::vec3 body = parent ? parent->eulerAngles() : glm::vec3(0.0f);
    return engine::QuatFromEuler({facing.x, facing.y, body.x + body.z});
}
}  // namespace

void ModelTriangleController::FaceCamera() {
    engine::Camera* camera = viewCamera.get();
    if (!camera) return;
    static FacingMemo memo;
    engine::Transform& t = transform();
    const engine::Transform* parent = t.parent();
    const glm::quat cameraRotation = camera->transform().rotation();
    const glm::quat bodyRotation = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
    if (!memo.valid || memo.hasParent != (parent != nullptr) || !SameBits(memo.camera, cameraRotation) ||
        !SameBits(memo.body, bodyRotation)) {
        const glm::quat world = FacingRotation(camera->transform(), parent);
        const glm::quat local = glm::normalize(parent ? glm::conjugate(bodyRotation) * world : world);
        memo = {true, parent != nullptr, cameraRotation, bodyRotation, local};
    }
    t.SetLocalRotationNormalized(memo.local);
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
