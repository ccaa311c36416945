#include "src/game/PuzzleSilhouette.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelTriangleController.h"
#include "src/game/PuzzleAngles.h"
#include "src/game/PuzzleBodies.h"

SHARDLANDS_REGISTER_COMPONENT(PuzzleSilhouette)

float PuzzleSilhouette::ColourAt(float degrees) {
    const float t = std::clamp(1.0f - std::abs(degrees) / kFarDegrees, 0.0f, 1.0f);
    return kNearShare * t * t;
}

void PuzzleSilhouette::Refresh() {
    if (!m_Revealed) {
        float worst = 0.0f;
        for (engine::Object* body : PuzzleBodies::Of(gameObject())) {
            const glm::vec3 e = body->transform().localEulerAngles();
            worst = std::max({worst, std::abs(PuzzleAngles::Signed(e.x)), std::abs(PuzzleAngles::Signed(e.y))});
        }
        m_Colour = ColourAt(worst);
    }
    Apply();
}

void PuzzleSilhouette::Reveal() {
    if (m_Revealed) return;
    m_Revealed = true;
    m_RevealTween.Kill();
    const engine::Ref<PuzzleSilhouette> self(this);
    m_RevealTween = engine::TweenFloat(m_Colour, 1.0f, kRevealSeconds, [self](float v) {
        if (PuzzleSilhouette* s = self.get()) {
            s->m_Colour = v;
            s->Apply();
        }
    });
}

void PuzzleSilhouette::OnDestroy() { m_RevealTween.Kill(); }

std::vector<std::shared_ptr<engine::Material>> PuzzleSilhouette::Materials() const {
    std::vector<std::shared_ptr<engine::Material>> out;
    auto add = [&out](const std::shared_ptr<engine::Material>& m) {
        if (m && std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    };
    if (const auto* controller = gameObject().GetComponent<Model2DController>()) {
        add(controller->sharedMaterial());
        // The pieces share the loader's material: the first piece names it.
        for (const auto& piece : controller->triangleControllers())
            if (piece)
                if (const auto* r = piece->gameObject().GetComponent<engine::MeshRenderer>()) {
                    add(r->sharedMaterial());
                    break;
                }
    }
    return out;
}

void PuzzleSilhouette::Apply() {
    const glm::vec3 tint = glm::mix(kInk, glm::vec3(1.0f), m_Colour);
    for (const auto& m : Materials()) {
        const float a = m->color().a;
        m->SetColorTint(glm::vec4(tint, a));
    }
}
