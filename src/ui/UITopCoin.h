#pragma once
// The coin counter at the top of the screen: the player's coins with thousands separators. Code
// that changes the coins calls RefreshCoin; a rise plays a count-up with a little jump of the
// amount and the icon and the coin sound, a fall replaces the amount. Between counts the counter
// rests at a global alpha that the lobby and the collection screens pull up and down with their
// fades; during a count it shows itself fully. A refresh that arrives during a count is counted
// once the count has ended, so the counter always comes to rest on the latest amount. It also
// owns the coin flight (ParticleMoveTarget2).
//
// An overlay widget held by the view manager for the whole run; Init runs once at start with the
// loaded coins. It reads the player's coins through the game context that the view manager hands
// it and never changes them.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/StateMachine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}
class GameContext;
class ParticleMoveTarget2;

class UITopCoin : public engine::Component {
    SHARDLANDS_COMPONENT(UITopCoin)
public:
    enum class State { Normal = 0, CoinUp = 1, CoinDown = 2 };

    UITopCoin() = default;
    UITopCoin(const UITopCoin& other);

    engine::Ref<engine::Image> coinIcon;
    engine::Ref<engine::Text> coinAmount;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<ParticleMoveTarget2> particleMoveTarget;

    void Init(int64_t coin);                          // shows coin at once; the machine enters Normal
    void SetLerp(float value) { m_GlobalAlpha = value; }   // the alpha the counter rests at
    void SetActive(bool /*show*/) {}                  // kept for the screens that call it; has no effect
    void RefreshCoin(float delay);                    // compares the player's coins with the shown amount and animates
    void MoveCoin(int cnt, const glm::vec3& start);  // the coin flight from start (world) to the coin icon
    void CoinMoveComplete();                          // the flight's arrival: RefreshCoin(0)
    void Settle();                                    // the screen moves on: a flight or count still under way
                                                      // ends at once on the player's coins, no count shown
    void OnClick();                                   // opens the side menu from the lobby when fully shown
    void SetContext(GameContext* context) { m_Context = context; }   // the view manager's, set with its own

    State state() const { return m_Fsm && m_Fsm->hasState() ? m_Fsm->state() : State::Normal; }
    int64_t coin() const { return m_Coin; }
    int64_t oldCoin() const { return m_OldCoin; }
    int64_t shownCoin() const { return m_ShownCoin; }
    float globalAlpha() const { return m_GlobalAlpha; }

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Awake() override;
    void Update() override;

private:
    GameContext* m_Context = nullptr;
    std::unique_ptr<engine::StateMachine<State>> m_Fsm;
    engine::Tween m_CoinTween, m_AlphaTween;
    float m_GlobalAlpha = 0.0f;
    float m_Delay = 0.0f;
    int64_t m_Coin = 0;
    int64_t m_OldCoin = 0;
    int64_t m_ShownCoin = 0;                          // the amount written last
    glm::vec2 m_AmountRest{0.0f}, m_IconRest{0.0f};   // layout places that the punches return to
    bool m_RestKnown = false;

    engine::Routine CoCoinUp();
    engine::Routine CoCoinDown();
    engine::Routine CoFadeIn();                       // steps 1 and 2 of both counts
    void UpdateNormal();
    void KillAnimations();
    void Punch(engine::Object& element, glm::vec2 rest);
    void WriteAmount(int64_t amount);
    void RememberRest();
};
