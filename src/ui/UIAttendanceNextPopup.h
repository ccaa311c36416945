#pragma once
// Tells the player which coin gift the next daily visit brings. One action (OK), run by the
// button or, when the popup is closed another way, by the dismissal step. Pushed and created by
// the application controller.
#include <cstdint>
#include <functional>

#include "src/ui/UIPopupView.h"

class UIAttendanceNextPopup : public UIPopupView {
    SHARDLANDS_COMPONENT(UIAttendanceNextPopup)
public:
    engine::Ref<engine::Text> reward;
    std::function<void()> OnOk;

    void Create(std::function<void()> ok, int64_t coin);   // reward = the amount with separators
    void OnOKClick();                  // runs OK (then forgets it) and closes
    void RemoveView() override;        // the dismissal step: OK if it is set

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;
};
