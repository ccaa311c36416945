/*
 * Keeps a decorative figure wandering with a small state machine: Spawn places two marker objects,
 * Idle waits and then moves the target marker, Walk steers towards it, and arrival leads back to
 * Idle. Start goes through Spawn(), which builds the machine that Update then drives each frame.
 * The flag raised on entering Walk and cleared by Idle also switches the body's bob.
 */
#include "src/lobby/DecoWalkController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneFile.h"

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

engine::Routine DecoWalkController::CoIdle() {
    m_Walk = false;
    const float pause = engine::Random::Main().Range(idleTime.x, idleTime.y);
    co_await engine::Wait(pause);
    // A random point inside the unit circle, scaled to the radius.
    glm::vec2 p;
    do {
        // Points of the square outside the circle are drawn again, which keeps the spread even
        // over the disc: (0.9, 0.8) gives 0.81 + 0.64 = 1.45 and is rejected.
        p = {engine::Random::Main().Range(-1.0f, 1.0f), engine::Random::Main().Range(-1.0f, 1.0f)};
    } while (glm::dot(p, p) > 1.0f);
    if (engine::Object* t = m_Target.get(); t && m_SpawnCenter)
        t->transform().SetPosition(m_SpawnCenter->transform().position() + glm::vec3(p.x, 0.0f, p.y) * walkRadius);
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
