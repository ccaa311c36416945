#pragma once
// The view stack: the views that are open, front view last, and the shared overlay widgets (busy
// indicator, the two toasts, the coin counter, the capture logo, the touch marker). Pushing a view
// tells the front view to hide (fully under an opaque view, partly under a transparent one);
// removing a view hides it, hands its out-message to the opener's return callback once, calls its
// RemoveView and shows the new front view. Views are never created or destroyed here: every view
// exists for the whole run and is registered once; the stack only orders them. Entries whose
// object has been destroyed are dropped before every push and removal.
//
// It also owns the short-cuts to the standard popups, which push first and fill the texts after.
// The game's context (the controller, the sound, the tables) is handed to the stack once, before
// Init, and from there to every view and to the coin counter.
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "src/ui/UIView.h"

namespace engine {
class Canvas;
}
class GameContext;
class User;
class UIIndicator;
class UITopToast;
class UITopCoin;
class UIBasicToast;
class UITouchIcon;

class UIViewManager : public engine::Component {
    SHARDLANDS_COMPONENT(UIViewManager)
public:
    // The game's context: set before Init, handed to every registered view (and to views
    // registered later) and to the coin counter. Null until the game sets it.
    void SetContext(GameContext* context);
    GameContext* context() const { return m_Context; }
    // The view stack among the running engine's objects, or null: for the scripts and reports,
    // which have no context of their own. Screens use their context's.
    static UIViewManager* Running();

    engine::Ref<engine::Canvas> m_Canvas;
    engine::Canvas* Canvas() const { return m_Canvas.get(); }
    engine::Ref<UIIndicator> indicator;
    engine::Ref<UITopToast> topToast;
    engine::Ref<UITopCoin> topCoin;
    engine::Ref<UIBasicToast> basicToast;
    engine::Ref<engine::Object> captureLogo;
    engine::Ref<UITouchIcon> touchIcon;
    std::function<void()> OnFrontViewChanged;      // after every push and every removal

    void Init();                                               // moves this object last among its siblings (overlays on top); binds handlers and calls InitView on every registered view, in order
    void RegisterView(UIView* view);                           // adds a view to the registered list (once)
    int RegisterViewsIn(engine::Object& root);                 // every view below root, inactive ones included; returns how many were new
    const std::vector<engine::Ref<UIView>>& registeredViews() const { return m_RegisteredViews; }

    int GetCount() const { return static_cast<int>(m_ActiveViews.size()); }
    UIView* GetRegistered(const std::type_info& viewClass) const;   // first registered view of exactly that class
    UIView* GetRegisteredByName(const std::string& typeName) const; // the same by the class's name
    UIView* Find(const std::type_info& viewClass) const;            // first open view of that class, from the bottom
    UIView* FindByName(const std::string& typeName) const;          // the same by the class's name
    UIView* GetFrontView() const;                                    // the last open view, or null
    std::vector<UIView*> ActiveViews() const;                        // the open views, bottom first
    template <class T>
    T* GetRegistered() const { return static_cast<T*>(GetRegistered(typeid(T))); }
    template <class T>
    T* Find() const { return static_cast<T*>(Find(typeid(T))); }

    UIView* PushView(const std::type_info& viewClass, ViewMessagePtr message = nullptr, UIView::ReturnCallback callback = nullptr);
    template <class T>
    T* PushView(ViewMessagePtr message = nullptr, UIView::ReturnCallback callback = nullptr) {
        return static_cast<T*>(PushView(typeid(T), std::move(message), std::move(callback)));
    }
    UIView* PushView(UIView* view, ViewMessagePtr message = nullptr, UIView::ReturnCallback callback = nullptr);
    // Pushes a registered view by its class's name, for screens of another part of the game (the
    // side menu, the share screen); null when this build has none.
    UIView* PushViewByName(const std::string& typeName, ViewMessagePtr message = nullptr, UIView::ReturnCallback callback = nullptr);
    bool IsFront(const std::string& typeName) const;                // the front view is of that class
    bool RemoveView(UIView* view);                  // false on an empty stack; runs hide/return/remove even when not open
    bool BackView();                                // closes the front view unless it is the only one or refuses the back key
    void SetFront(UIView* view);                    // moves the view to the front (OnFrontViewChanged not called)
    void RemoveAll();                               // removes every entry from the top down, then empties the list
    void UpdateActiveViewAll();                     // ShowView on every open view whose object is active, bottom first
    void CheckNullController();                     // drops entries whose view object has been destroyed
    void DestroyView(UIView* view);                 // destroys the view's object

    // Short-cuts to the standard popups, toasts and the indicator.
    void ShowBasicPopup(std::function<void()> ok, std::function<void()> cancel, const std::string& mainMessage,
                        const std::string& subMessage = "", const std::string& okTitle = "", const std::string& cancelTitle = "");
    void ShowBasicOneButtonPopup(std::function<void()> ok, const std::string& mainMessage, const std::string& subMessage = "",
                                 const std::string& okTitle = "");
    void ShowAdCoinPopup();
    void ShowTopToast(const std::string& message);
    void ShowBasicToast(const std::string& message);
    void ShowIndicator();
    void HideIndicator();

    // "canvas", "indicator", "topToast", "topCoin", "basicToast", "touchIcon", "captureLogo" and
    // "viewsRoot" (every view below that object is registered, in hierarchy order).
    void LoadFields(const engine::SceneReader& reader) override;

private:
    std::vector<engine::Ref<UIView>> m_RegisteredViews;
    std::vector<engine::Ref<UIView>> m_ActiveViews;
    GameContext* m_Context = nullptr;
};
