/*
 * Resizes an element to its content along the axes set to PreferredSize, taking the size from
 * UILayout and writing it through the RectTransform, and reads the two modes from the layout data.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace engine {

namespace {
ContentSizeFitter::FitMode ReadMode(const SceneReader& r, const char* key, ContentSizeFitter::FitMode fallback) {
    // A missing key keeps the value the field already has; the two mode names must match exactly,
    // case included.
    if (!r.Has(key)) return fallback;
    const std::string s = r.String(key);
    if (s == "Unconstrained") return ContentSizeFitter::FitMode::Unconstrained;
    if (s == "PreferredSize") return ContentSizeFitter::FitMode::PreferredSize;
    r.Fail(std::string("'") + key + "' must be Unconstrained or PreferredSize");
}
}  // namespace

void ContentSizeFitter::SetLayout() {
    RectTransform* r = RectTransform::Of(gameObject());
    if (!r) return;
    const bool fitW = horizontalFit == FitMode::PreferredSize, fitH = verticalFit == FitMode::PreferredSize;
    if (!fitW && !fitH) return;
    // Width first: a wrapped text's height depends on it.
    if (fitW) r->SetSizeWithCurrentAnchors(0, UILayout::PreferredSize(*r).x);
    // The size is read here after the width step, so with both axes fitted the height is worked
    // out for the new width, not the old one.
    if (fitH) r->SetSizeWithCurrentAnchors(1, UILayout::PreferredSize(*r, r->size().x).y);
}

void ContentSizeFitter::LoadFields(const SceneReader& r) {
    horizontalFit = ReadMode(r, "horizontalFit", horizontalFit);
    verticalFit = ReadMode(r, "verticalFit", verticalFit);
}

SHARDLANDS_REGISTER_COMPONENT(ContentSizeFitter)

}  // namespace engine
