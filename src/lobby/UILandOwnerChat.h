#pragma once
// The land owner's speech bubble: a UI element that pops up and then stays over an object of the
// 3D land (the prince or a decoration) during the decoration presentation. Not a view; the lobby
// shows it and hides it by switching its object off. It only places itself.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
}

class UILandOwnerChat : public engine::Component {
    SHARDLANDS_COMPONENT(UILandOwnerChat)
public:
    engine::Ref<engine::Object> chatRoot;   // the bubble graphic that pops up

    void Show(engine::Object* target, engine::Canvas* canvas);   // follow target; pop in over 0.5 s
    engine::Object* target() const { return m_Target.get(); }
    static glm::vec3 AnchorOf(engine::Object& target, bool& ok);  // where the bubble points, in the world

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::Object> m_Target;
    engine::Ref<engine::Canvas> m_Canvas;
};
