#include "src/lobby/SceneChangeBirdController.h"

#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "src/local/AppSound.h"

SHARDLANDS_REGISTER_COMPONENT(SceneChangeBirdController)

glm::vec3 SceneChangeBirdController::Perch(const glm::vec3& prince) {
    // A prince at (2, 0, 5) gives a perch at (5, 12, 5).
    return prince + glm::vec3(0, 1, 0) * 12.0f + glm::vec3(1, 0, 0) * 3.0f;
}

void SceneChangeBirdController::StartSpawn(engine::Object* prince) {
    m_Fsm.reset();
    m_TargetPrince = engine::Ref<engine::Object>(prince);
    m_Fsm = std::make_unique<engine::StateMachine<State>>(*this);
    m_Fsm->AddState(State::Start, [this] {
        if (engine::Object* p = m_TargetPrince.get()) {
            const glm::vec3 at = p->transform().position();
            transform().SetPosition({50.0f, at.y + 30.0f, at.z});
        }
        m_Fsm->ChangeState(State::ChasePrince);
    });
    m_Fsm->AddState(State::ChasePrince, [this] {
        engine::Object* p = m_TargetPrince.get();
        if (!p) return;
        // The goal is worked out once on entry, so the bird does not follow a prince who moves
        // during the flight.
        engine::DOMove(transform(), Perch(p->transform().position()), 2.0f).SetOwner(gameObject().LifeToken());
    });
    m_Fsm->AddState(State::ChaseNextLand, {});
    m_Fsm->ChangeState(State::Start);
    AppSound::Shared().PlayOneShot("se_landchange", 1.0f);
}
