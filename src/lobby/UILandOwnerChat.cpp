#include "src/lobby/UILandOwnerChat.h"

#include <algorithm>
#include <cctype>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/lobby/UtilTotalBounds.h"

SHARDLANDS_REGISTER_COMPONENT(UILandOwnerChat)

namespace {
constexpr float kBubbleGap = 0.4f;   // world units between the top of the target and the tail
}  // namespace

void UILandOwnerChat::LoadFields(const engine::SceneReader& reader) { reader.ObjectRef("chatRoot", chatRoot); }

void UILandOwnerChat::Show(engine::Object* target, engine::Canvas* canvas) {
    m_Target = engine::Ref<engine::Object>(target);
    // Without a canvas named in the scene, the one the bubble is drawn on.
    if (!canvas) canvas = gameObject().GetComponentInParent<engine::Canvas>();
    m_Canvas = engine::Ref<engine::Canvas>(canvas);
    gameObject().SetActive(true);
    if (engine::Object* root = chatRoot.get())
        engine::DOScale(root->transform(), glm::vec3(1.0f), 0.5f).From(glm::vec3(0.5f)).SetEase(engine::Ease::OutBack);
}

glm::vec3 UILandOwnerChat::AnchorOf(engine::Object& target, bool& ok) {
    ok = true;
    std::string name = target.name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("whale") != std::string::npos) return target.transform().position() + glm::vec3(0, 2, 0);
    // Over the top of what the target shows now (a picture turns to face the camera and an owner
    // moves), so the bubble's tail points at the head and never covers the face.
    glm::vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    for (auto* r : target.GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (!r->enabled()) continue;
        const engine::Bounds b = r->bounds();
        if (b.extents == glm::vec3(0.0f)) continue;
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (any) {
        const glm::vec3 centre = (lo + hi) * 0.5f;
        return glm::vec3(centre.x, hi.y + kBubbleGap, centre.z);
    }
    if (auto* bounds = target.GetComponent<UtilTotalBounds>()) return bounds->GetHeight() + glm::vec3(0, 0.1f, 0);
    ok = false;
    return glm::vec3(0.0f);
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
        // The whole bubble stays on the screen, even over an owner at its edge.
        glm::vec2 at(inParent);
        if (auto* area = parent ? engine::RectTransform::Of(parent->gameObject()) : nullptr) {
            constexpr float kEdge = 16.0f;
            const glm::vec2 half = area->size() * 0.5f, size = rt->size();
            const float maxX = std::max(0.0f, half.x - size.x * 0.5f - kEdge);
            at.x = std::clamp(at.x, -maxX, maxX);
            at.y = std::clamp(at.y, -half.y + kEdge, std::max(-half.y + kEdge, half.y - size.y - kEdge));
        }
        rt->SetAnchoredPosition(at);
    } else {
        transform().SetLocalPosition({inParent.x, inParent.y, 0.0f});
    }
}
