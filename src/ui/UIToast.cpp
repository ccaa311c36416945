#include "src/ui/UIToast.h"

#include "engine/app/ScriptDriver.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Text.h"
#include "src/ui/EntranceAnimation.h"

namespace {
nlohmann::json& Log() {
    static nlohmann::json log = nlohmann::json::array();
    return log;
}

// `state`: "toasts", every toast and story line shown since start, in order.
const bool kReporter = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddStateReporter("toasts", [] { return Log(); });
});
}  // namespace

void UIToast::Show(const std::string& text) {
    if (message) message->SetText(text);
    Record(TypeName(), text);
    gameObject().SetActive(true);
    // Without this stop, a toast shown at 0 s and again at 3 s would be switched off at 4.5 s by
    // the first wait, not at 7.5 s.
    if (m_Routine) StopRoutine(m_Routine);
    m_Routine = StartRoutine(CoShow());
}

engine::Routine UIToast::CoShow() {
    EntranceAnimation::PlayForward(gameObject());
    co_await engine::Wait(kShowSeconds);
    m_Routine = 0;
    gameObject().SetActive(false);
}

const nlohmann::json& UIToast::ShownLog() { return Log(); }

void UIToast::Record(const std::string& toast, const std::string& text) {
    Log().push_back({{"toast", toast}, {"message", text}});
    if (Log().size() > kShownLogSize) Log().erase(Log().begin());
}

void UIToast::ClearShownLog() { Log() = nlohmann::json::array(); }

void UIToast::LoadFields(const engine::SceneReader& reader) { engine::ReadComponentField(reader, "message", message); }
