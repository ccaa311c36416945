#pragma once
// A small figure that strolls around the spot where it first stood: it pauses 2 to 3 s, picks a
// point within its radius, turns towards it and walks there, and so on for as long as it is
// active. In a land it keeps off the ground its land says to keep off (decorations, props, the
// owner): it only walks to a point it can reach without crossing them, and one that finds itself
// inside one (a decoration rose where it stood) walks straight out of it. Its "Walk" animation is a little bob of the figure's body while it walks. Placed in a
// land scene; it moves only its own object.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class DecoWalkController : public engine::Component {
    SHARDLANDS_COMPONENT(DecoWalkController)
public:
    enum class State { Spawn = 0, Idle = 1, Walk = 2 };

    DecoWalkController() = default;
    DecoWalkController(const DecoWalkController& other);

    float walkRadius = 10.0f;
    float turnSpeed = 5.0f;
    float walkSpeed = 5.0f;
    glm::vec2 idleTime{2.0f, 3.0f};
    engine::Ref<engine::Object> body;        // bobs while "Walk" is set (the figure's animation)

    void Spawn();                            // centre and target markers, then Idle
    bool walking() const { return m_Walk; }
    bool hasState() const { return m_Fsm && m_Fsm->hasState(); }
    State state() const { return m_Fsm->state(); }
    engine::Object* spawnCenter() const { return m_SpawnCenter.get(); }
    engine::Object* target() const { return m_Target.get(); }

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Start() override { Spawn(); }
    void Update() override;

private:
    std::unique_ptr<engine::StateMachine<State>> m_Fsm;
    engine::Ref<engine::Object> m_SpawnCenter;
    engine::Ref<engine::Object> m_Target;
    bool m_Walk = false;
    float m_BobTime = 0.0f;

    engine::Routine CoIdle();
    void UpdateWalk();
    // The next point to walk to from `from` (world x, z), or none: a random point within the
    // radius clear of the keep-out areas, or the way out of the one it stands in.
    bool PickTarget(glm::vec2 from, glm::vec2& to) const;
    bool InsideKeepOut() const;
};
