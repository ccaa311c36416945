#pragma once
// The touch marker: Show moves its particle effect to a world position and plays it there (the
// tutorial's hand and the hint taps). An overlay widget held by the view manager; it owns nothing.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class ParticleSystem;
}

class UITouchIcon : public engine::Component {
    SHARDLANDS_COMPONENT(UITouchIcon)
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::ParticleSystem> touch;

    void Show(const glm::vec3& position);   // moves `touch` there and plays it

    void LoadFields(const engine::SceneReader& reader) override;   // "icon", "touch"
};
