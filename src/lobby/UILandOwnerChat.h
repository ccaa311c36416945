#pragma once
// The land owner's speech bubble: a UI element that pops up and then stays over an object of the
// 3D land (the prince or a decoration) during the decoration presentation. Not a view; the lobby
// shows it and hides it by switching its object off. It only places itself.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Canvas;
}

class UILandOwnerChat : public engine::Component {
    SHARDLANDS_COMPONENT(UILandOwnerChat)
public:
    engine::Ref<engine::Object> chatRoot;   // the bubble graphic that pops up

    // Follow target; pop in over 0.5 s. The bubble keeps off `clearOf` (the decoration the owner
    // speaks of) when it is given.
    void Show(engine::Object* target, engine::Canvas* canvas, engine::Object* clearOf = nullptr);
    engine::Object* target() const { return m_Target.get(); }
    // The part of a screen of that size (canvas units from its middle, y up) that the target's
    // head covers, where the bubble's tail points; false when it cannot be seen.
    static bool HeadRect(engine::Object& target, const engine::Camera& camera, const glm::vec2& area, glm::vec4& rect);

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::Object> m_Target;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Object> m_ClearOf;

    bool Place();   // over the target's head this frame; false when it cannot be placed
};
