#pragma once
// The daily gift's popups: one coin amount and one action (OK), run by the button or, when the
// popup is closed another way, by the dismissal step. Pushed and created by the application
// controller. The two popups of the gift (today's gift, the next visit's gift) are the two classes
// below, so the view stack can tell them apart.
#include <cstdint>
#include <functional>

#include "src/ui/UIPopupView.h"

class UIAttendancePopup : public UIActionPopup {
public:
    engine::Ref<engine::Text> reward;

    void Create(std::function<void()> ok, int64_t coin);   // reward = the amount with separators

    void LoadFields(const engine::SceneReader& reader) override;
};
