#pragma once
// The designers' gallery of the UI framework (`shardlands --demo popups [--lang Jp]`): over a
// sample screen it shows, one after another and again from the start, the two-button and
// one-button popups, the ad-coin offer, both attendance popups, the two toasts, the busy indicator,
// a coin flight into the counter with its count-up, and the story line, each with its real texts
// in the chosen language. It owns a sample player record for the counter; it never saves it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Application;
class Object;
class UISystem;
}
class User;

class BasicAppController;
class GameContext;
class TableManager;

class UIPopupGallery : public engine::Component {
    SHARDLANDS_COMPONENT(UIPopupGallery)
public:
    UIPopupGallery();
    UIPopupGallery(const UIPopupGallery& other);
    ~UIPopupGallery() override;

    static bool StartMode(engine::Application& app, const std::vector<std::string>& args);
    bool Build();                                  // the sample screen and the overlays; false when a layout fails
    const std::string& step() const { return m_Step; }   // what the gallery shows now

protected:
    void Start() override;

private:
    std::unique_ptr<BasicAppController> m_App;   // a player with coins and no game behind it
    std::unique_ptr<TableManager> m_Tables;      // the game's tables, loaded by Build
    std::unique_ptr<GameContext> m_Context;
    std::unique_ptr<engine::UISystem> m_UiSystem;
    engine::Ref<engine::Object> m_Common;
    std::string m_Step;

    engine::Routine CoRun();
    void Step(const std::string& name);
    void BuildSampleScreen(engine::Object& canvas);
};
