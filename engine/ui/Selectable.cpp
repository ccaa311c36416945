/*
 * Tracks whether an element is held down and whether it may react at all, and derives the pressed
 * tint from the two. Pointer down sets the pressed state only while interactable, and pointer up
 * clears it regardless. Loading reads the shared fields and stores the handler's name with its
 * place in the layout, for later error messages.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITree.h"

namespace engine {

std::string DescribePlace(const SceneReader& reader) {
    // The reader words its errors as "file: element: problem"; borrow that wording.
    try {
        // Relies on Fail throwing: an empty problem leaves "file: element: ", and dropping the
        // last two characters gives the place.
        reader.Fail("");
    } catch (const SceneFileError& e) {
        std::string s = e.what();
        if (s.size() >= 2 && s.compare(s.size() - 2, 2, ": ") == 0) s.resize(s.size() - 2);
        return s;
    }
    return {};
}

bool Selectable::IsInteractable() const { return interactable && UITree::StateOf(gameObject()).interactable; }

// Checked again here, because the element may stop being interactable while held; the tint then
// returns to 1 at once.
float Selectable::TintFactor() const { return m_Pressed && IsInteractable() ? pressedTint : 1.0f; }

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) m_Pressed = true;
}

void Selectable::OnPointerUp(PointerEventData&) { m_Pressed = false; }

void Selectable::LoadSelectableFields(const SceneReader& r, const char* handlerKey) {
    interactable = r.Bool("interactable", interactable);
    pressedTint = r.Float("pressedTint", pressedTint);
    ReadComponentField(r, "targetGraphic", targetGraphic);
    // Without the key, a handler name set earlier stays.
    if (r.Has(handlerKey)) SetHandlerName(r.String(handlerKey), DescribePlace(r));
}

}  // namespace engine
