#pragma once
// A screen or popup of the game. Every view is a component on an object of the one UI layout that
// exists, hidden, for the whole run; the view stack (UIViewManager) decides which views are open
// and calls the five virtual steps below when a view is pushed, covered, uncovered or removed.
// A view never pushes or removes itself behind the stack's back and never destroys its object.
//
// Messages are passed by reference: the view keeps the in-message dictionary that the opener gave
// (a shared_ptr both hold), and the opener's return callback receives the view's own out-message,
// which is emptied right after that callback returns (copy what you need inside the callback).
//
// Handlers named in the view's layout ("onClick": "OnOKClick") are bound through the view's
// HandlerTable from the names the view registers in RegisterHandlers.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"

namespace engine {
class HandlerTable;
}
class GameContext;

// A view message: a JSON object of named values ("land_id": 3, "firststageid": 1004).
using ViewMessage = nlohmann::json;
using ViewMessagePtr = std::shared_ptr<ViewMessage>;

class UIView : public engine::Component {
public:
    static constexpr const char* kTypeName = "UIView";
    enum class ViewRenderOption { Opaque = 0, Transparent = 1 };
    using ReturnCallback = std::function<void(ViewMessage& outMessage)>;

    ViewRenderOption RenderOption() const { return m_ViewRenderOption; }
    void SetRenderOption(ViewRenderOption option) { m_ViewRenderOption = option; }
    bool IsBackButton() const { return m_IsBackButton; }
    void SetIsBackButton(bool value) { m_IsBackButton = value; }
    const ViewMessagePtr& InMessage() const { return m_InMessage; }     // may be null (pushed without one)
    void SetInMessage(ViewMessagePtr message) { m_InMessage = std::move(message); }
    ViewMessage& OutMessage() { return m_OutMessage; }                  // what the view leaves for its opener
    ReturnCallback RetCallback;                                         // the opener's, called once on removal

    // The game as this view reaches it: handed out by the view stack before InitView (and to views
    // registered later). A view never looks the controller or the managers up by itself.
    void SetContext(GameContext* context) { m_Context = context; }
    bool HasContext() const { return m_Context != nullptr; }
    GameContext& Context() const;                                       // a view without one is a programming error

    // The five steps the stack calls, in slot order; all empty here.
    virtual void InitView() {}              // one-time set-up at start
    virtual void ShowView() {}              // became the front view (pushed or uncovered); must be safe to repeat
    virtual void HideView() {}              // an opaque view was pushed over it, or it is being removed
    virtual void HideTransparentView() {}   // a transparent view was pushed over it
    virtual void RemoveView() {}            // taken off the stack, after its return callback

    // The Enter key on the front view: presses its default button (a popup's OK); false when the
    // view has none.
    virtual bool PressDefaultButton() { return false; }

    // Binds every button, toggle and animation below the view that names a handler to the view's
    // handler of that name (a HandlerTable on the view's object); returns the problems, each also
    // an error line naming the element. Runs once by itself when the view first wakes.
    std::vector<std::string> BindHandlers();

    void LoadFields(const engine::SceneReader& reader) override;  // "renderOption", "isBackButton"

protected:
    virtual void RegisterHandlers(engine::HandlerTable& /*handlers*/) {}
    void Awake() override;                  // binds the handlers once the layout is built

private:
    ViewRenderOption m_ViewRenderOption = ViewRenderOption::Opaque;
    bool m_IsBackButton = true;
    ViewMessagePtr m_InMessage = std::make_shared<ViewMessage>(ViewMessage::object());
    ViewMessage m_OutMessage = ViewMessage::object();
    bool m_HandlersBound = false;
    GameContext* m_Context = nullptr;
};
