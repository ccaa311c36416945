/*
 * Works out how big an element wants to be and runs the layout pass over the canvases. Run sizes a
 * canvas root and hands its object to LayoutSubtree, which settles an element's own rect before it
 * recurses, so children are placed against a finished parent.
 */
#include "engine/ui/UILayout.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

glm::vec2 UILayout::PreferredSize(const RectTransform& element, float widthHint) {
    const Object& o = element.gameObject();
    glm::vec2 size = element.size();
    // A negative axis means no component has answered for it; that axis keeps the current size
    // below.
    glm::vec2 content(-1.0f);
    if (auto* group = o.GetComponent<LayoutGroup>(); group && group->enabled()) {
        content = group->PreferredSize();
    } else if (auto* t = o.GetComponent<Text>(); t && t->enabled()) {
        content = t->PreferredSize();
        const float w = widthHint > 0.0f ? widthHint : size.x;
        // With a hint of 200, a wrapping text 300 wide becomes 200 wide and as tall as its wrapped
        // lines; without a hint the current width is the limit.
        if (t->wrap && w > 0.0f && content.x > w) content = {w, t->PreferredHeightFor(w)};
    } else {
        for (Graphic* g : o.GetComponents<Graphic>())
            if (g->enabled()) {
                content = g->PreferredSize();
                break;
            }
    }
    if (content.x >= 0.0f) size.x = content.x;
    if (content.y >= 0.0f) size.y = content.y;
    if (auto* e = o.GetComponent<LayoutElement>(); e && e->enabled()) {
        if (e->preferredWidth >= 0.0f) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f) size.y = e->preferredHeight;
    }
    return size;
}

void UILayout::LayoutSubtree(Object& o) {
    if (!o.activeSelf() || o.isDestroying()) return;
    if (RectTransform* r = RectTransform::Of(o)) {
        r->Apply();
        if (auto* f = o.GetComponent<ContentSizeFitter>(); f && f->enabled()) {
            f->SetLayout();
            // The fitter may have changed the size, so the rect is applied again before the group
            // and the children read it.
            r->Apply();
        }
        if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) g->SetLayout();
    }
    for (size_t i = 0; i < o.children().size(); ++i) LayoutSubtree(*o.children()[i]);
}

void UILayout::Run(int w, int h) {
    for (Canvas* c : Canvas::ActiveCanvases()) {
        c->LayoutRoot(w, h);
        LayoutSubtree(c->gameObject());
    }
}

}  // namespace engine
