#include "src/lobby/UILandOwnerChat.h"

#include <algorithm>
#include <cctype>

#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/lobby/UtilTotalBounds.h"

SHARDLANDS_REGISTER_COMPONENT(UILandOwnerChat)

void UILandOwnerChat::LoadFields(const engine::SceneReader& reader) { reader.ObjectRef("chatRoot", chatRoot); }

void UILandOwnerChat::Show(engine::Object* target, engine::Canvas* canvas) {
    m_Target = engine::Ref<engine::Object>(target);
    m_Canvas = engine::Ref<engine::Canvas>(canvas);
    gameObject().SetActive(true);
    if (engine::Object* root = chatRoot.get())
        engine::DOScale(root->transform(), glm::vec3(1.0f), 0.5f).From(glm::vec3(0.5f)).SetEase(engine::Ease::OutBack);
}

glm::vec3 UILandOwnerChat::AnchorOf(engine::Object& target, bool& ok) {
    ok = false;
    auto* bounds = target.GetComponent<UtilTotalBounds>();
    if (!bounds) return glm::vec3(0.0f);
    ok = true;
    std::string name = target.name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("whale") != std::string::npos) return target.transform().position() + glm::vec3(0, 2, 0);
    return bounds->GetHeight() + glm::vec3(0, 0.1f, 0);
}

void UILandOwnerChat::LateUpdate() {
    engine::Object* target = m_Target.get();
    engine::Camera* cam = engine::Camera::main();
    engine::Canvas* canvas = m_Canvas.get();
    if (!target || !cam || !canvas) return;
    bool ok = false;
    const glm::vec3 anchor = AnchorOf(*target, ok);
    if (!ok) return;
    const glm::vec3 screen = cam->WorldToScreenPoint(anchor);
    if (screen.z <= 0.0f) return;
    engine::RectTransform& canvasRect = canvas->rectTransform();
    const glm::vec2 local = canvasRect.ScreenToLocal(glm::vec2(screen));
    // The bubble's position is in the canvas's local space, whatever its parent.
    engine::Transform* parent = transform().parent();
    glm::vec3 world = canvasRect.transform().TransformPoint(glm::vec3(local, 0.0f));
    glm::vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    if (auto* rt = engine::RectTransform::Of(gameObject())) {
        // Anchored in the middle of the parent: the anchored position is the offset from there.
        rt->SetAnchoredPosition(glm::vec2(inParent));
    } else {
        transform().SetLocalPosition({inParent.x, inParent.y, 0.0f});
    }
}
