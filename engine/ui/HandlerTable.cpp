/*
 * Connects the handler names written in a layout to the functions a view has bound. Bind and
 * BindToggle fill two separate maps, and Resolve searches them for every button, toggle and tween
 * animation it finds. Names are looked up only while Resolve runs, so the bindings must be in
 * place before it is called.
 */
#include "engine/ui/HandlerTable.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITweenAnimation.h"

namespace engine {

void HandlerTable::Bind(const std::string& name, std::function<void()> handler) { m_Handlers[name] = std::move(handler); }

void HandlerTable::BindToggle(const std::string& name, std::function<void(bool)> handler) {
    m_ToggleHandlers[name] = std::move(handler);
}

bool HandlerTable::Has(const std::string& name) const { return m_Handlers.count(name) || m_ToggleHandlers.count(name); }

// A missing name does not stop the pass: the element is left unhooked, the problem is recorded and
// the rest are still bound.
std::vector<std::string> HandlerTable::Resolve() {
    std::vector<std::string> problems;
    auto missing = [&](const std::string& place, const std::string& name, const Object& o) {
        const std::string where = place.empty() ? o.path() : place;
        problems.push_back(where + ": no handler \"" + name + "\" is bound by the view");
        Log::Error(problems.back());
    };
    // An unknown name and a name bound to an empty function both give an empty result, so both are
    // reported as missing.
    auto plain = [&](const std::string& name) -> std::function<void()> {
        auto it = m_Handlers.find(name);
        return it == m_Handlers.end() ? nullptr : it->second;
    };
    for (Button* b : gameObject().GetComponentsInChildren<Button>(true)) {
        if (b->handlerName().empty()) continue;
        if (auto h = plain(b->handlerName())) b->BindHandler(h);
        else missing(b->handlerPlace(), b->handlerName(), b->gameObject());
    }
    for (Toggle* t : gameObject().GetComponentsInChildren<Toggle>(true)) {
        if (t->handlerName().empty()) continue;
        // The bool handlers come first, so a name bound in both maps gets the toggle's state. A
        // plain handler is wrapped in a function that drops the state. Buttons and animations look
        // only at the plain map, so a name bound solely through BindToggle is missing for them
        // even though Has returns true.
        if (auto it = m_ToggleHandlers.find(t->handlerName()); it != m_ToggleHandlers.end()) t->BindHandler(it->second);
        else if (auto h = plain(t->handlerName())) t->BindHandler([h](bool) { h(); });
        else missing(t->handlerPlace(), t->handlerName(), t->gameObject());
    }
    for (UITweenAnimation* a : gameObject().GetComponentsInChildren<UITweenAnimation>(true)) {
        if (a->handlerName().empty()) continue;
        if (auto h = plain(a->handlerName())) a->BindHandler(h);
        else missing(a->handlerPlace(), a->handlerName(), a->gameObject());
    }
    return problems;
}

// Reads the elements alone and needs no table. A name used by several elements appears once for
// each, buttons first, then toggles, then animations.
std::vector<std::pair<std::string, std::string>> HandlerTable::NamesUsed(Object& root) {
    std::vector<std::pair<std::string, std::string>> out;
    for (Button* b : root.GetComponentsInChildren<Button>(true))
        if (!b->handlerName().empty()) out.emplace_back(b->handlerName(), b->handlerPlace());
    for (Toggle* t : root.GetComponentsInChildren<Toggle>(true))
        if (!t->handlerName().empty()) out.emplace_back(t->handlerName(), t->handlerPlace());
    for (UITweenAnimation* a : root.GetComponentsInChildren<UITweenAnimation>(true))
        if (!a->handlerName().empty()) out.emplace_back(a->handlerName(), a->handlerPlace());
    return out;
}

SHARDLANDS_REGISTER_COMPONENT(HandlerTable)

}  // namespace engine
