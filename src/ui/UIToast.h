#pragma once
// The behaviour both plain toasts share (UIBasicToast, UITopToast): Show sets the text, activates
// the toast, replays its entrance animations from the start and hides it again 4.5 s after the
// last Show; a second Show within that time replaces the text and restarts the time. The toast is
// an overlay widget that lives for the run; it keeps the log of every toast shown, for `state`.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class UIToast : public engine::Component {
public:
    static constexpr const char* kTypeName = "UIToast";
    static constexpr float kShowSeconds = 4.5f;
    engine::Ref<engine::Text> message;

    void Show(const std::string& text);    // text, on, animate in, off after 4.5 s

    static constexpr size_t kShownLogSize = 256;   // what `state` shows: the latest toasts only
    static const nlohmann::json& ShownLog();   // the toasts shown since start, the latest kShownLogSize: {"toast", "message"}
    static void ClearShownLog();
    static void Record(const std::string& toast, const std::string& text);  // adds one entry to the log

    void LoadFields(const engine::SceneReader& reader) override;   // "message"

private:
    engine::RoutineId m_Routine = 0;
    engine::Routine CoShow();
};
