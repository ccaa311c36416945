/*
 * Gives views their context accessor, handler binding and layout options. Binding can come from
 * the view manager's Init or from Awake; the flag keeps Awake from repeating it, while a direct
 * call binds again.
 */
#include "src/ui/UIView.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/HandlerTable.h"

#include <cassert>

GameContext& UIView::Context() const {
    assert(m_Context && "the view stack hands every view its context before InitView");
    return *m_Context;
}

std::vector<std::string> UIView::BindHandlers() {
    m_HandlersBound = true;
    engine::HandlerTable* table = gameObject().GetComponent<engine::HandlerTable>();
    if (!table) table = gameObject().AddComponent<engine::HandlerTable>();
    // The view's names must be in the table before Resolve matches the layout against them.
    RegisterHandlers(*table);
    return table->Resolve();
}

void UIView::Awake() {
    if (!m_HandlersBound) BindHandlers();
}

void UIView::LoadFields(const engine::SceneReader& reader) {
    // An absent key keeps the current option; an unknown word fails the read.
    if (reader.Has("renderOption")) {
        const std::string option = reader.String("renderOption");
        if (option == "Opaque") m_ViewRenderOption = ViewRenderOption::Opaque;
        else if (option == "Transparent") m_ViewRenderOption = ViewRenderOption::Transparent;
        else reader.Fail("renderOption must be \"Opaque\" or \"Transparent\", not \"" + option + "\"");
    }
    m_IsBackButton = reader.Bool("isBackButton", m_IsBackButton);
}
