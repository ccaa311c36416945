#pragma once
// Hands out today's daily coin gift. One action (OK), run by the
// button or, when the popup is closed another way, by the dismissal step. Pushed and created by
// the application controller.
#include <cstdint>
#include <functional>

#include "src/ui/UIPopupView.h"

class UIAttendanceReceivePopup : public UIPopupView {
    SHARDLANDS_COMPONENT(UIAttendanceReceivePopup)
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
