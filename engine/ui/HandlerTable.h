#pragma once
// The named handlers of one view: the view's code binds each name its layout uses to a function
// (`handlers.Bind("OnRetryClick", [this] { ... })`), then Resolve() hooks every Button, Toggle and
// UITweenAnimation under the view's root that names a handler. A name that the table lacks is an
// error naming the layout file and the element, so a content check finds it before a player does.
// It sits on the view's root object and owns its functions; binding again replaces them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class HandlerTable : public Component {
    SHARDLANDS_COMPONENT(HandlerTable)
public:
    void Bind(const std::string& name, std::function<void()> handler);
    void BindToggle(const std::string& name, std::function<void(bool)> handler);
    bool Has(const std::string& name) const;

    // Hooks every element below the table's object (inactive ones too). Returns the problems found,
    // each also logged as an error; empty when every named handler is bound.
    std::vector<std::string> Resolve();
    // The handler names used under `root` with their places, for content checks without code.
    static std::vector<std::pair<std::string, std::string>> NamesUsed(Object& root);

private:
    std::map<std::string, std::function<void()>> m_Handlers;
    std::map<std::string, std::function<void(bool)>> m_ToggleHandlers;
};

}  // namespace engine
