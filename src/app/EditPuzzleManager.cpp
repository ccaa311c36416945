#include "src/app/EditPuzzleManager.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "src/app/AppManager.h"

SHARDLANDS_REGISTER_COMPONENT(EditPuzzleManager)

void EditPuzzleManager::Start() {
    // It sits on the controller's object (AppBoot puts it there for the editing start).
    AppManager* app = gameObject().GetComponent<AppManager>();
    if (!app) {
        engine::Log::Error("the puzzle editor needs the app controller on its object");
        return;
    }
    auto land = app->user().playStage.GetCurLandTable(app->tables());
    app->LoadEditPuzzleAppStart(land ? land->resource : std::string());
}
