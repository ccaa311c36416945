#include "src/game/PuzzleBodies.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TransformTweens.h"
#include "src/game/PuzzleAngles.h"

SHARDLANDS_REGISTER_COMPONENT(PuzzleBodies)

PuzzleBodies* PuzzleBodies::Split(engine::Object& model, glm::vec3 secondTurn) {
    engine::Transform& root = model.transform();
    const glm::quat firstTurn = root.localRotation();
    // Facing the player again, the pieces are back at their scattered places in the model.
    root.SetLocalRotation(glm::quat(1, 0, 0, 0));
    std::vector<engine::Object*> pieces;
    for (const auto& child : model.children())
        if (child->GetComponent<engine::MeshFilter>()) pieces.push_back(child.get());
    std::sort(pieces.begin(), pieces.end(), [](engine::Object* a, engine::Object* b) {
        return a->transform().localPosition().x < b->transform().localPosition().x;
    });
    auto* self = model.AddComponent<PuzzleBodies>();
    const size_t half = pieces.size() / 2;
    const glm::quat turns[2] = {firstTurn, engine::QuatFromEuler(secondTurn)};
    for (int side = 0; side < 2; ++side) {
        const auto begin = pieces.begin() + (side == 0 ? 0 : static_cast<std::ptrdiff_t>(half));
        const auto end = side == 0 ? pieces.begin() + static_cast<std::ptrdiff_t>(half) : pieces.end();
        glm::vec3 centre(0.0f);
        for (auto it = begin; it != end; ++it) centre += (*it)->transform().localPosition();
        if (end != begin) centre /= static_cast<float>(end - begin);
        centre.z = 0.0f;
        engine::Object* body = engine::Object::Create(side == 0 ? "BodyA" : "BodyB", &model);
        body->SetLayer(model.layer());
        body->transform().SetLocalPosition(centre);
        for (auto it = begin; it != end; ++it) (*it)->SetParent(body, true);
        body->transform().SetLocalRotation(turns[side]);
        self->m_Bodies.emplace_back(body);
        self->m_Locked.push_back(false);
    }
    return self;
}

std::vector<engine::Object*> PuzzleBodies::Of(engine::Object& model) {
    std::vector<engine::Object*> out;
    if (const auto* split = model.GetComponent<PuzzleBodies>())
        for (const auto& ref : split->m_Bodies)
            if (engine::Object* body = ref.get()) out.push_back(body);
    if (out.empty()) out.push_back(&model);
    return out;
}

bool PuzzleBodies::IsLined(const engine::Object& body) { return PuzzleAngles::IsSolved(body.transform().localEulerAngles()); }

bool PuzzleBodies::IsLocked(const engine::Object& body) const {
    for (size_t i = 0; i < m_Bodies.size(); ++i)
        if (m_Bodies[i].get() == &body) return m_Locked[i];
    return false;
}

void PuzzleBodies::Lock(engine::Object& body) {
    for (size_t i = 0; i < m_Bodies.size(); ++i) {
        if (m_Bodies[i].get() != &body || m_Locked[i]) continue;
        m_Locked[i] = true;
        engine::Transform& t = body.transform();
        engine::DOKill(t);
        engine::DOLocalRotate(t, glm::vec3(0.0f), 0.2f).SetEase(engine::Ease::OutQuint);
    }
}

bool PuzzleBodies::AllLocked() const { return std::all_of(m_Locked.begin(), m_Locked.end(), [](bool b) { return b; }); }

engine::Object* PuzzleBodies::Pick(glm::vec2 screenPoint, const engine::Camera& camera) const {
    engine::Object* best = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < m_Bodies.size(); ++i) {
        engine::Object* body = m_Bodies[i].get();
        if (!body || m_Locked[i]) continue;
        const float d = std::abs(camera.WorldToScreenPoint(body->transform().position()).x - screenPoint.x);
        if (d < nearest) {
            nearest = d;
            best = body;
        }
    }
    return best;
}
