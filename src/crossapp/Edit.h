#pragma once
// For the module's own test scene: when created, writes its build type's number into the
// manager's build type (Test = 0 is the manager's Local, Live = 1 its NetworkTest) and asks each
// list screen that is set to fill itself.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace CrossApp {

class CrossAppManager;
class UIPortraitController;
class UILandScapeController;

class Edit : public engine::Component {
    SHARDLANDS_COMPONENT(Edit)
public:
    enum class BuildType { Test = 0, Live = 1 };
    BuildType buildType = BuildType::Test;
    engine::Ref<UIPortraitController> pController;
    engine::Ref<UILandScapeController> lController;
    engine::Ref<CrossAppManager> crossAppManager;

    void LoadFields(const engine::SceneReader& reader) override;   // "buildType": "Test" or "Live", and the three references

protected:
    void Start() override;   // after the scene's references are resolved
};

}  // namespace CrossApp
