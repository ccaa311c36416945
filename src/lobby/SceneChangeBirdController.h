#pragma once
// The bird that comes for the prince after a land's last stage: it appears high to the right of
// the land and flies to just above the prince, where it waits until the land controller hides it.
// Lives on the bird object of a land scene (hidden until ShowBird); it plays the land-change sound.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class SceneChangeBirdController : public engine::Component {
    SHARDLANDS_COMPONENT(SceneChangeBirdController)
public:
    enum class State { Start = 0, ChasePrince = 1, ChaseNextLand = 2 };

    SceneChangeBirdController() = default;
    SceneChangeBirdController(const SceneChangeBirdController& other) : engine::Component(other) {}

    void StartSpawn(engine::Object* prince);   // restarts the flight from (50, prince y + 30, prince z)
    static glm::vec3 Perch(const glm::vec3& prince);   // where the flight ends, above and right of the prince
    bool hasState() const { return m_Fsm && m_Fsm->hasState(); }
    State state() const { return m_Fsm->state(); }

private:
    std::unique_ptr<engine::StateMachine<State>> m_Fsm;
    engine::Ref<engine::Object> m_TargetPrince;
};
