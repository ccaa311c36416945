/*
 * Draws the canvases by walking their trees: graphics and canvas particles on the way down, mask
 * pops on the way back up. The two callbacks share the canvas's clip stack, so they must skip the
 * same elements; a push without its pop would go on cutting what is drawn later.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/render/Canvas2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITree.h"

namespace engine {

namespace {

glm::vec4 SelectableTint(const Object& o, const Graphic& g) {
    for (const Object* at = &o; at; at = at->parent()) {
        for (Selectable* s : at->GetComponents<Selectable>()) {
            Graphic* target = s->targetGraphic.get();
            // A selectable without a target graphic tints the graphics on its own object, but not
            // those of its children.
            if (target != &g && !(target == nullptr && at == &o)) continue;
            if (!s->IsInteractable()) return {1.0f, 1.0f, 1.0f, s->disabledAlpha};
            const float f = s->TintFactor();
            return {f, f, f, 1.0f};
        }
        // The loop looks at the graphic's own object and its parent, then gives up with a plain
        // white tint.
        if (at != &o) break;  // a target graphic sits on the button's object or one level below
    }
    return glm::vec4(1.0f);
}

}  // namespace

void UIRenderer::DrawAll(Canvas2D& canvas) {
    for (Canvas* c : Canvas::ActiveCanvases()) {
        UITree::Walk(
            c->gameObject(),
            [&](Object& o, const UIElementState& s) {
                if (s.alpha <= 0.0f) return false;  // nothing below can show
                UIDrawState d;
                d.alpha = s.alpha;
                d.clipped = s.clipped;
                d.clip = s.clip;
                if (s.clipped && s.clip.empty()) return false;
                for (Graphic* g : o.GetComponents<Graphic>()) {
                    if (!g->enabled()) continue;
                    d.multiply = SelectableTint(o, *g);
                    g->Draw(canvas, d);
                }
                for (ParticleSystem* p : o.GetComponents<ParticleSystem>())
                    if (p->enabled() && p->renderInCanvas) p->DrawInCanvas(canvas, glm::mat4(1.0f));
                // Pushed after the element's own graphics, so the canvas clip applies to what is
                // drawn below it.
                if (auto* m = o.GetComponent<RectMask2D>(); m && m->enabled()) canvas.PushClipRect(m->screenRect(), m->screenFade());
                return true;
            },
            [&](Object& o, const UIElementState& s) {
                // The walk calls this even when the visit returned false, so the test repeats the
                // visit's two early exits, which pushed nothing.
                if (s.alpha <= 0.0f || (s.clipped && s.clip.empty())) return;
                if (auto* m = o.GetComponent<RectMask2D>(); m && m->enabled()) canvas.PopClipRect();
            });
    }
}

}  // namespace engine
