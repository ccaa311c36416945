/*
 * Fits root canvases to the screen and lists them in drawing order. Layout divides the pixel size
 * by the scale factor to get the rect, then puts the same factor on the transform, so that the two
 * cancel out and the canvas covers the screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Canvas::rectTransform() {
    RectTransform* r = gameObject().GetComponent<RectTransform>();
    if (!r) r = gameObject().AddComponent<RectTransform>();
    return *r;
}

bool Canvas::isRootCanvas() const {
    // The walk begins at the parent, so a canvas does not count itself.
    for (Object* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::LayoutRoot(int w, int h) {
    CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    m_ScaleFactor = scaler ? scaler->ScaleFactorFor(w, h) : 1.0f;
    // The factor divides the screen size below, so it has to be positive.
    if (m_ScaleFactor <= 0.0f) m_ScaleFactor = 1.0f;
    RectTransform& r = rectTransform();
    r.pivot = {0.5f, 0.5f};
    // A 540 x 960 screen at factor 0.5 gives a rect of 1080 x 1920 units.
    r.SetRootSize({static_cast<float>(w) / m_ScaleFactor, static_cast<float>(h) / m_ScaleFactor});
    Transform& t = transform();
    // The canvas is a root in screen space: its world matrix is its local one.
    t.SetLocalPosition({static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0.0f});
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(m_ScaleFactor));
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    if (!Engine::HasCurrent()) return out;
    Engine::Current().ForEachActiveObject([&](Object& o) {
        if (Canvas* c = o.GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) out.push_back(c);
    });
    // A stable sort keeps canvases of equal sortOrder in the order the walk found them.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void Canvas::LoadFields(const SceneReader& r) { sortOrder = r.Int("sortOrder", sortOrder); }

SHARDLANDS_REGISTER_COMPONENT(Canvas)

}  // namespace engine
