#include "src/lobby/UILandOwnerChat.h"

#include <algorithm>
#include <cctype>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/lobby/DecoFraming.h"

SHARDLANDS_REGISTER_COMPONENT(UILandOwnerChat)

void UILandOwnerChat::LoadFields(const engine::SceneReader& reader) { reader.ObjectRef("chatRoot", chatRoot); }

void UILandOwnerChat::Show(engine::Object* target, engine::Canvas* canvas, engine::Object* clearOf) {
    m_Target = engine::Ref<engine::Object>(target);
    m_ClearOf = engine::Ref<engine::Object>(clearOf);
    // Without a canvas named in the scene, the one the bubble is drawn on.
    if (!canvas) canvas = gameObject().GetComponentInParent<engine::Canvas>();
    m_Canvas = engine::Ref<engine::Canvas>(canvas);
    // Placed over her head before it is first drawn: switched on in the middle of a frame, its own
    // LateUpdate would only run from the next one, and the first picture would show it where it was.
    Place();
    gameObject().SetActive(true);
    if (engine::Object* root = chatRoot.get())
        engine::DOScale(root->transform(), glm::vec3(1.0f), 0.5f).From(glm::vec3(0.5f)).SetEase(engine::Ease::OutBack);
}

bool UILandOwnerChat::HeadRect(engine::Object& target, const engine::Camera& camera, const glm::vec2& area, glm::vec4& rect) {
    const glm::mat4 vp = camera.viewProjectionMatrix();
    std::string name = target.name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("whale") != std::string::npos) {
        const glm::vec4 clip = vp * glm::vec4(target.transform().position() + glm::vec3(0, 2, 0), 1.0f);
        if (clip.w <= 1e-4f) return false;
        const glm::vec2 top = glm::vec2(clip.x / clip.w, clip.y / clip.w) * area * 0.5f;
        rect = {top.x, top.y, top.x, top.y};
        return true;
    }
    // Over the top of the head as it is now (an owner moves), so the bubble's tail points at it
    // and the bubble never covers the face, however near or far the camera stands.
    engine::Bounds head;
    return DecoFraming::HeadBox(target, head) && DecoFraming::ScreenRect(vp, area, head, rect);
}

void UILandOwnerChat::LateUpdate() { Place(); }

bool UILandOwnerChat::Place() {
    engine::Object* target = m_Target.get();
    engine::Camera* cam = engine::Camera::main();
    if (!target || !cam || !m_Canvas.get()) return false;
    // The bubble's parent covers the screen; its anchored position is the offset from the middle.
    engine::Transform* parent = transform().parent();
    auto* area = parent ? engine::RectTransform::Of(parent->gameObject()) : nullptr;
    auto* rt = engine::RectTransform::Of(gameObject());
    if (!area || !rt) return false;
    glm::vec4 head, avoid;
    if (!HeadRect(*target, *cam, area->size(), head)) return false;
    bool keepClear = false;
    if (engine::Object* deco = m_ClearOf.get()) {
        glm::vec3 c, e;
        keepClear = DecoFraming::Bounds(*deco, c, e) && DecoFraming::ScreenRect(cam->viewProjectionMatrix(), area->size(), {c, e}, avoid);
    }
    float tail = 0.0f;
    rt->SetAnchoredPosition(DecoFraming::BubblePlace(head, area->size(), rt->size(), keepClear ? &avoid : nullptr, nullptr, &tail));
    // The tail points down at her head wherever the bubble sits.
    if (engine::Object* root = chatRoot.get())
        for (const auto& child : root->children())
            if (child->name() == "Tail")
                if (auto* t = engine::RectTransform::Of(*child)) t->SetAnchoredPosition({tail, t->anchoredPosition.y});
    return true;
}
