#include "src/lobby/DecoWalkController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneFile.h"
#include "src/lobby/LandController.h"

SHARDLANDS_REGISTER_COMPONENT(DecoWalkController)

DecoWalkController::DecoWalkController(const DecoWalkController& other)
    : engine::Component(other), walkRadius(other.walkRadius), turnSpeed(other.turnSpeed), walkSpeed(other.walkSpeed),
      idleTime(other.idleTime) {}

void DecoWalkController::LoadFields(const engine::SceneReader& reader) {
    walkRadius = reader.Float("walkRadius", walkRadius);
    turnSpeed = reader.Float("turnSpeed", turnSpeed);
    walkSpeed = reader.Float("walkSpeed", walkSpeed);
    idleTime = reader.Vec2("idleTime", idleTime);
    reader.ObjectRef("body", body);
}

void DecoWalkController::Spawn() {
    if (!m_Fsm) {
        m_Fsm = std::make_unique<engine::StateMachine<State>>(*this);
        m_Fsm->AddState(State::Spawn, [this] {
            engine::Object* parent = gameObject().parent();
            const glm::vec3 at = transform().position();
            if (!m_SpawnCenter) {
                // Both markers hang from the figure's parent. As children of the figure they would
                // move along with it, and it could not close in on its target.
                engine::Object* c = engine::Object::Create("SpawnCenter", parent);
                c->transform().SetPosition(at);
                m_SpawnCenter = engine::Ref<engine::Object>(c);
            }
            if (!m_Target) {
                engine::Object* t = engine::Object::Create("Target", parent);
                t->transform().SetPosition(at);
                m_Target = engine::Ref<engine::Object>(t);
            }
            m_Fsm->ChangeState(State::Idle);
        });
        m_Fsm->AddRoutineState(State::Idle, [this] { return CoIdle(); });
        m_Fsm->AddState(State::Walk, [this] { m_Walk = true; }, [this] { UpdateWalk(); });
    }
    m_Fsm->ChangeState(State::Spawn);
}

namespace {

const LandController* LandOf(const engine::Object& o) {
    for (const engine::Object* p = o.parent(); p; p = p->parent())
        if (auto* land = p->GetComponent<LandController>()) return land;
    return nullptr;
}

// Whether the segment from a to b crosses the box (slab test).
bool Crosses(glm::vec2 a, glm::vec2 b, const LandController::KeepOut& box) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 d = b - a;
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(d[k]) < 1e-6f) {
            if (a[k] < box.lo[k] || a[k] > box.hi[k]) return false;
            continue;
        }
        float u0 = (box.lo[k] - a[k]) / d[k], u1 = (box.hi[k] - a[k]) / d[k];
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

bool DecoWalkController::InsideKeepOut() const {
    const LandController* land = LandOf(gameObject());
    if (!land) return false;
    const glm::vec3 at = transform().position();
    for (const auto& box : land->KeepOutAreas())
        if (box.Contains({at.x, at.z})) return true;
    return false;
}

bool DecoWalkController::PickTarget(glm::vec2 from, glm::vec2& to) const {
    const LandController* land = LandOf(gameObject());
    const std::vector<LandController::KeepOut> areas = land ? land->KeepOutAreas() : std::vector<LandController::KeepOut>{};
    const glm::vec3 c3 = m_SpawnCenter->transform().position();
    const glm::vec2 centre(c3.x, c3.z);
    // The areas it stands in now it may leave; the area its home spot is in (a sheep on the dyke)
    // is its own ground.
    std::vector<const LandController::KeepOut*> walls, inside;
    for (const auto& box : areas) {
        if (box.Contains(centre)) continue;
        (box.Contains(from) ? inside : walls).push_back(&box);
    }
    auto clear = [&](glm::vec2 p) {
        for (const auto* box : walls)
            if (Crosses(from, p, *box)) return false;
        for (const auto* box : inside)
            if (box->Contains(p)) return false;
        return true;
    };
    for (int attempt = 0; attempt < (walls.empty() && inside.empty() ? 1 : 16); ++attempt) {
        // A random point inside the unit circle, scaled to the radius.
        glm::vec2 p;
        do {
            p = {engine::Random::Main().Range(-1.0f, 1.0f), engine::Random::Main().Range(-1.0f, 1.0f)};
        } while (glm::dot(p, p) > 1.0f);
        const glm::vec2 candidate = centre + p * walkRadius;
        if (clear(candidate)) {
            to = candidate;
            return true;
        }
    }
    // Standing inside something: out by the nearest side.
    for (const auto* box : inside) {
        const float gaps[4] = {from.x - box->lo.x, box->hi.x - from.x, from.y - box->lo.y, box->hi.y - from.y};
        const int side = static_cast<int>(std::min_element(gaps, gaps + 4) - gaps);
        glm::vec2 out = from;
        if (side == 0) out.x = box->lo.x - 0.1f;
        else if (side == 1) out.x = box->hi.x + 0.1f;
        else if (side == 2) out.y = box->lo.y - 0.1f;
        else out.y = box->hi.y + 0.1f;
        to = out;
        return true;
    }
    return false;
}

engine::Routine DecoWalkController::CoIdle() {
    m_Walk = false;
    const float pause = engine::Random::Main().Range(idleTime.x, idleTime.y);
    // One that finds itself inside something steps out of it at once.
    if (!InsideKeepOut()) co_await engine::Wait(pause);
    if (m_Target && m_SpawnCenter) {
        glm::vec2 to;
        for (;;) {
            const glm::vec3 at = transform().position();
            if (PickTarget({at.x, at.z}, to)) break;
            co_await engine::Wait(pause);   // nowhere to go this time: another pause
            if (!m_Target || !m_SpawnCenter) co_return;
        }
        m_Target->transform().SetPosition({to.x, m_SpawnCenter->transform().position().y, to.y});
    }
    co_await engine::Wait(0.1f);
    m_Fsm->ChangeState(State::Walk);
}

void DecoWalkController::Update() {
    if (m_Fsm) m_Fsm->Update();
    if (engine::Object* b = body.get()) {
        m_BobTime = m_Walk ? m_BobTime + engine::Engine::Current().time().deltaTime : 0.0f;
        const glm::vec3 p = b->transform().localPosition();
        b->transform().SetLocalPosition({p.x, 0.12f * std::fabs(std::sin(m_BobTime * 9.0f)), p.z});
    }
}

void DecoWalkController::UpdateWalk() {
    engine::Object* t = m_Target.get();
    if (!t) return;
    const float dt = engine::Engine::Current().time().deltaTime;
    auto& tr = transform();
    glm::vec3 to = t->transform().position() - tr.position();
    to.y = 0.0f;
    if (glm::length(to) > 1e-4f) {
        const glm::quat look = glm::quatLookAtLH(glm::normalize(to), glm::vec3(0, 1, 0));
        // Covers a share of the remaining angle: at turnSpeed 5 and a 0.02 s frame, a tenth. The
        // clamp stops a long frame from turning past the target.
        tr.SetRotation(glm::slerp(tr.rotation(), look, std::clamp(dt * turnSpeed, 0.0f, 1.0f)));
    }
    const glm::vec3 d = t->transform().position() - tr.position();
    const float len = glm::length(d), step = dt * walkSpeed;
    // Landing exactly on the target when it is within one step prevents overshoot, and also avoids
    // dividing by a zero length.
    tr.SetPosition(len <= step ? t->transform().position() : tr.position() + d / len * step);
    const glm::vec3 rest = t->transform().position() - tr.position();
    if (std::sqrt(rest.x * rest.x + rest.z * rest.z) < 0.25f) m_Fsm->ChangeState(State::Idle);
}
