#pragma once
// An entrance animation set up on a UI element in its layout: a scale, a fade (its CanvasGroup's
// alpha, else its graphics' alpha) or a move (of its anchored position, by an offset), run "from"
// a value to the element's own layout value or "to" a value from it, over `duration` seconds with
// an ease after a delay. It plays when the element is enabled (playOnEnable) and again from its
// beginning on PlayForward(); onComplete (and the layout's named handler "onComplete") runs when
// it ends. The element's layout values are read once, when it wakes, so replays start from the
// same place. The tweens run on the game's TweenManager (or one given) and die with the element.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class TweenManager;

class UITweenAnimation : public Component {
    SHARDLANDS_COMPONENT(UITweenAnimation)
public:
    enum class Kind { Scale, Fade, Move };

    Kind kind = Kind::Scale;
    bool from = true;              // true: from `value` to the layout value; false: to `value`
    glm::vec3 value{0.0f};         // scale (xyz), alpha (x) or offset of the anchored position (xy)
    float duration = 0.3f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    bool playOnEnable = true;
    UIEvent<> onComplete;

    void PlayForward();            // rewinds to the start value and plays to the end
    void Rewind();                 // the start value, no tween running
    void Complete();               // jumps to the end value (with onComplete)
    bool isPlaying() const { return m_Tween.IsPlaying(); }
    void SetManager(TweenManager* manager) { m_Manager = manager; }   // nullptr: the game's

    // Every animation on the element itself (not its children), in component order.
    static void PlayForwardAll(Object& element);

    const std::string& handlerName() const { return m_HandlerName; }
    const std::string& handlerPlace() const { return m_HandlerPlace; }
    void BindHandler(std::function<void()> handler);
    void LoadFields(const SceneReader& reader) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Tween m_Tween;
    TweenManager* m_Manager = nullptr;
    bool m_Captured = false;
    glm::vec3 m_LayoutScale{1.0f};
    float m_LayoutAlpha = 1.0f;
    glm::vec2 m_LayoutPosition{0.0f};
    std::string m_HandlerName, m_HandlerPlace;
    int m_BoundId = 0;

    void Capture();
    float GetAlpha() const;
    void SetAlpha(float alpha);
    glm::vec3 StartValue() const;
    glm::vec3 EndValue() const;
    void Write(const glm::vec3& v);
    TweenManager& manager() const;
};

}  // namespace engine
