#include "src/app/EditPuzzleManager.h"

#include "engine/scene/SceneFile.h"
#include "src/app/AppManager.h"

SHARDLANDS_REGISTER_COMPONENT(EditPuzzleManager)

void EditPuzzleManager::Start() {
    AppManager* app = AppManager::Instance();
    auto land = app->user().playStage.GetCurLandTable(app->tables());
    app->LoadEditPuzzleAppStart(land ? land->resource : std::string());
}
