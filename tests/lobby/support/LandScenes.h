#pragma once
// Helpers for tests of the land scenes, header-only so the content tests use them too: a box
// standing on its base centre (as the lands' decorations and props stand), and a shipped land
// scene loaded the way the game loads it.
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "data/support/TestTables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "src/data/TableManager.h"
#include "src/lobby/LandController.h"
#include "src/lobby/LandPrimitive.h"

namespace landscenes {

inline engine::Object* StandingBox(const std::string& name, engine::Object* parent, glm::vec3 size, glm::vec3 at = glm::vec3(0.0f)) {
    engine::Object* o = engine::Object::Create(name, parent);
    o->transform().SetPosition(at);
    auto* p = o->AddComponent<LandPrimitive>();
    p->shape = LandPrimitive::Shape::Box;
    p->size = size;
    p->Build();
    return o;
}

// Loads a scene additively, steps three frames and makes it the active one; null when it did not load.
inline engine::Scene* Load(engine::Engine& engine, const std::string& name) {
    auto op = engine.scenes().LoadSceneAsync(name);
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);
    if (!op->isDone || op->failed) return nullptr;
    engine::Scene* scene = engine.scenes().GetSceneByName(name);
    if (scene) engine.scenes().SetActiveScene(*scene);
    return scene;
}

// A fixture with an engine of its own, the shipped tables and the game's own resources.
class ShippedLandsTest : public ::testing::Test {
protected:
    engine::Engine engine;
    TableManager tables;   // the shipped ones

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        tables = testtables::UseShippedTables();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    }
    void TearDown() override {
        engine::Resources::Main().Reset();
        engine::Log::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    engine::Scene* Load(const std::string& name) { return landscenes::Load(engine, name); }
    // The land controller of a land scene loaded and made the active one, or null.
    LandController* LoadLand(const std::string& name) {
        if (!Load(name)) return nullptr;
        engine::Object* root = engine.scenes().FindWithTag("LandController");
        return root ? root->GetComponent<LandController>() : nullptr;
    }
};

}  // namespace landscenes
