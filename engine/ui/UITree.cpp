/*
 * Passes inherited UI settings from parent to child as a value that Apply copies and changes at
 * each element. Walk does this for a whole tree and StateOf for one element's chain of ancestors,
 * so both judge an element by the same rules.
 */
#include "engine/ui/UITree.h"

#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

// The element's own settings applied on top of what its parent passed down.
UIElementState Apply(const Object& o, UIElementState s, bool& receiverSeen) {
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
        if (g->ignoreParentGroups) {
            s.alpha = g->alpha;
            s.interactable = g->interactable;
            s.blocksRaycasts = g->blocksRaycasts;
        } else {
            // Alphas multiply: a 0.5 group inside a 0.5 group gives 0.25. The switches can be
            // turned off by a group but not back on, unless it ignores its parents.
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    }
    if (auto* r = o.GetComponent<GraphicRaycaster>(); r && !receiverSeen) {
        // Only the nearest receiver counts; walking down, a nearer one overrides an outer one.
        s.receiving = r->enabled();
    }
    if (auto* m = o.GetComponent<RectMask2D>(); m && m->enabled()) {
        const Rect r = m->screenRect();
        // The first mask met sets the clip rect, since the default one means nothing while clipped
        // is false; later masks can only shrink it.
        s.clip = s.clipped ? Rect::Intersect(s.clip, r) : r;
        s.clipped = true;
    }
    return s;
}

void WalkFrom(Object& o, const UIElementState& parent, const std::function<bool(Object&, const UIElementState&)>& visit,
              const std::function<void(Object&, const UIElementState&)>& after) {
    if (!o.activeSelf() || o.isDestroying()) return;
    bool unused = false;
    const UIElementState s = Apply(o, parent, unused);
    if (visit(o, s)) {
        for (size_t i = 0; i < o.children().size(); ++i) WalkFrom(*o.children()[i], s, visit, after);
    }
    // Runs even when visit returned false, but not for an inactive element, which returned above.
    if (after) after(o, s);
}

}  // namespace

void UITree::Walk(Object& root, const std::function<bool(Object&, const UIElementState&)>& visit,
                  const std::function<void(Object&, const UIElementState&)>& after) {
    // WalkFrom tests each object's own switch, so the ancestors of the root must be checked here.
    if (!root.activeInHierarchy()) return;
    WalkFrom(root, UIElementState{}, visit, after);
}

UIElementState UITree::StateOf(const Object& element) {
    std::vector<const Object*> chain;
    for (const Object* o = &element; o; o = o->parent()) chain.push_back(o);
    UIElementState s;
    bool unused = false;
    // The chain was gathered from the element upwards, so it is applied in reverse, outermost
    // ancestor first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Apply(**it, s, unused);
    return s;
}

}  // namespace engine
