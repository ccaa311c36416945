/*
 * Sets the manager's build type from the scene's setting, then has each list screen that is
 * present request its data; the type goes first because the request picks its source by it.
 */
#include "src/crossapp/Edit.h"

#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "src/crossapp/CrossAppManager.h"
#include "src/crossapp/UIPortraitController.h"

namespace CrossApp {

SHARDLANDS_REGISTER_COMPONENT(Edit)

void Edit::Start() {
    // Without a reference in the scene, the run's shared manager is used.
    CrossAppManager* manager = crossAppManager ? crossAppManager.get() : CrossAppManager::instance();
    manager->SetBuildType(static_cast<CrossAppManager::BuildType>(static_cast<int>(buildType)));
    if (auto* p = pController.get()) p->RequestAppData();
    if (auto* l = lController.get()) l->RequestAppData();
}

void Edit::LoadFields(const engine::SceneReader& reader) {
    const std::string type = reader.String("buildType", "Test");
    // Checked before the assignment, because anything but "Live" would otherwise become Test.
    if (type != "Test" && type != "Live") throw engine::SceneFileError(engine::DescribePlace(reader) + ": 'buildType' is Test or Live");
    buildType = type == "Live" ? BuildType::Live : BuildType::Test;
    engine::ReadComponentField(reader, "pController", pController);
    engine::ReadComponentField(reader, "lController", lController);
    engine::ReadComponentField(reader, "crossAppManager", crossAppManager);
}

}  // namespace CrossApp
