// The game's own land scenes, loaded the way the game loads them: every land in use has a scene
// with one land controller, a ground, a bird, the owner named after the land's owner stage and
// exactly one decoration for each of its Deco stages, each standing on the stage's own picture.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/support/TestTables.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "src/data/TableManager.h"
#include "src/lobby/LandController.h"
#include "src/lobby/LandPrimitive.h"
#include "src/lobby/PrinceController.h"

namespace {

class ShippedLandScenesTest : public ::testing::Test {
protected:
    engine::Engine engine;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        testtables::UseShippedTables();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    }
    void TearDown() override {
        TableManager::Reset();
        engine::Resources::Main().Reset();
        engine::Log::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    // Loads a scene additively and makes it the active one; null when it did not load.
    engine::Scene* Load(const std::string& name) {
        auto op = engine.scenes().LoadSceneAsync(name);
        Frames(3);
        if (!op->isDone || op->failed) return nullptr;
        engine::Scene* scene = engine.scenes().GetSceneByName(name);
        if (scene) engine.scenes().SetActiveScene(*scene);
        return scene;
    }
};

TEST_F(ShippedLandScenesTest, EveryLandInUseHasItsOwnerAndOneDecorationPerDecoStage) {
    const TableManager& t = TableManager::Instance();
    const auto lands = t.GetLands();
    ASSERT_GE(lands.size(), 5u);
    std::set<std::string> scenes;
    for (const auto& land : lands) {
        SCOPED_TRACE(land->resource);
        EXPECT_TRUE(scenes.insert(land->resource).second) << "two lands share a scene";
        engine::Scene* scene = Load(land->resource);
        ASSERT_NE(scene, nullptr);
        engine::Object* root = engine.scenes().FindWithTag("LandController");
        ASSERT_NE(root, nullptr);
        auto* controller = root->GetComponent<LandController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->ground);
        EXPECT_TRUE(controller->sceneChangeBirdController) << "the bird that takes the player on";

        // The owner is the object named after the owner stage's picture, and it is the prince.
        auto owner = t.GetStage(land->ownerStageId);
        ASSERT_TRUE(owner) << "owner stage " << land->ownerStageId;
        EXPECT_EQ(owner->landId, land->id);
        EXPECT_EQ(owner->stageCondition, StageCondition::ScriptPrince);
        ASSERT_TRUE(controller->princeController);
        EXPECT_EQ(controller->princeController->gameObject().name(), owner->resource);

        // One decoration per Deco stage, named after it, made of its picture, and nothing else.
        std::multiset<std::string> decoNames;
        for (const auto& deco : controller->gameDecos) {
            ASSERT_TRUE(deco);
            decoNames.insert(deco->name());
            auto* picture = deco->GetComponent<LandPrimitive>();
            ASSERT_NE(picture, nullptr) << deco->name();
            EXPECT_EQ(picture->shape, LandPrimitive::Shape::Picture) << deco->name();
            EXPECT_EQ(picture->picture, "Model2D/" + deco->name());
            auto* renderer = deco->GetComponent<engine::MeshRenderer>();
            EXPECT_TRUE(renderer && renderer->mesh()) << deco->name() << ": its picture did not load";
        }
        std::multiset<std::string> decoStages;
        for (const auto& s : t.GetStagesByLand(land->id))
            if (s->stageCondition == StageCondition::Deco) decoStages.insert(s->resource);
        EXPECT_EQ(decoNames, decoStages);
        EXPECT_GE(decoStages.size(), 3u);

        // Each decoration has its own spot on the ground, clear of the others and of the owner.
        std::vector<engine::Object*> standing;
        for (const auto& deco : controller->gameDecos) standing.push_back(deco.get());
        standing.push_back(&controller->princeController->gameObject());
        for (size_t i = 0; i < standing.size(); ++i)
            for (size_t j = i + 1; j < standing.size(); ++j) {
                const glm::vec3 a = standing[i]->transform().position(), b = standing[j]->transform().position();
                EXPECT_GE(glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), 2.5f)
                    << standing[i]->name() << " and " << standing[j]->name() << " stand on each other";
            }

        // Every piece of scenery has its mesh.
        for (auto* primitive : root->GetComponentsInChildren<LandPrimitive>(true)) {
            auto* renderer = primitive->gameObject().GetComponent<engine::MeshRenderer>();
            EXPECT_TRUE(renderer && renderer->mesh()) << primitive->gameObject().name();
        }
        for (engine::Object* r : scene->GetRootObjects()) r->SetActive(false);
    }
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

}  // namespace
