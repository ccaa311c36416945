#pragma once
// Loads land scenes additively and reports when they are done: every land in use at once, or one
// by name. Each load is a routine on this component that counts the finished operations once per
// frame (the first count in the frame of the requests) and calls back with true exactly once.
// It never activates a scene; the app controller does. Lives next to the app controller.
#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class TableManager;

class LoadSceneController : public engine::Component {
    SHARDLANDS_COMPONENT(LoadSceneController)
public:
    void LoadSceneAll(const TableManager& tables, std::function<void(bool)> callback); // every land of the land table in use
    void LoadScene(const std::string& sceneName, std::function<void(bool)> callback); // one scene

private:
    engine::Routine CoLoadSceneAll(std::vector<std::string> sceneNames, std::function<void(bool)> callback);
    engine::Routine CoLoadScene(std::string sceneName, std::function<void(bool)> callback);
};
