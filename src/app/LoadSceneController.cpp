#include "src/app/LoadSceneController.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "src/data/TableManager.h"

SHARDLANDS_REGISTER_COMPONENT(LoadSceneController)

void LoadSceneController::LoadSceneAll(const TableManager& tables, std::function<void(bool)> callback) {
    std::vector<std::string> names;
    for (const auto& land : tables.GetLands()) names.push_back(land->resource);
    StartRoutine(CoLoadSceneAll(std::move(names), std::move(callback)));
}

void LoadSceneController::LoadScene(const std::string& sceneName, std::function<void(bool)> callback) {
    StartRoutine(CoLoadScene(sceneName, std::move(callback)));
}

engine::Routine LoadSceneController::CoLoadSceneAll(std::vector<std::string> sceneNames, std::function<void(bool)> callback) {
    auto& scenes = engine::Engine::Current().scenes();
    std::vector<std::shared_ptr<engine::AsyncOperation>> ops;
    for (const auto& name : sceneNames) ops.push_back(scenes.LoadSceneAsync(name));
    for (;;) {
        size_t done = 0;
        // A scene that cannot be built counts as finished (its error is logged by the loader), so
        // the start goes on with the lands that exist instead of waiting for ever.
        for (auto& op : ops) done += op->isDone ? 1 : 0;
        if (done >= ops.size()) {
            if (callback) callback(true);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine LoadSceneController::CoLoadScene(std::string sceneName, std::function<void(bool)> callback) {
    auto op = engine::Engine::Current().scenes().LoadSceneAsync(sceneName);
    for (;;) {
        if (op->isDone) {
            if (callback) callback(true);
            co_return;
        }
        co_await engine::NextFrame();
    }
}
