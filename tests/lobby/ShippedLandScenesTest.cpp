// The game's own land scenes, loaded the way the game loads them: every land in use has a scene
// with one land controller, a ground, a bird, the owner named after the land's owner stage and
// exactly one decoration for each of its Deco stages, each standing on the stage's own picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/support/TestTables.h"
#include "lobby/support/LandScenes.h"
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
#include "src/lobby/StoryArrival.h"

namespace {

using ShippedLandScenesTest = landscenes::ShippedLandsTest;

TEST_F(ShippedLandScenesTest, EveryLandInUseHasItsOwnerAndOneDecorationPerDecoStage) {
    const TableManager& t = tables;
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

// What the story says a stage brings is not on the land before it: each part the story brings
// names a Deco or owner stage of its own land, is hidden with every stage before that one solved,
// and shows once that one is. The lines that speak of someone arriving have them.
TEST_F(ShippedLandScenesTest, WhatAStoryStageBringsComesWithThatStage) {
    const TableManager& t = tables;
    // Who arrives with which owner stage, as the owners' lines tell it.
    const std::map<std::string, std::vector<std::string>> told = {
        {"dog", {"Biscuit"}},            // "My dog Biscuit came home!"
        {"crab", {"Crab1", "Crab2"}},    // "The crabs taught me to walk sideways."
        {"gift", {"Gift"}},              // "Someone left a gift at my door."
        {"goat", {"Juniper"}},           // "Meet Juniper, my goat."
        {"camel", {"Dune"}},             // "This is Dune, my camel."
        {"sheep", {"Woolly"}},           // "Meet Woolly, the oldest sheep on the dyke."
        {"glowingstar", {"Vega"}},       // "This is Vega, who keeps the lighthouse."
    };
    std::set<std::string> toldSeen;
    for (const auto& land : t.GetLands()) {
        SCOPED_TRACE(land->resource);
        LandController* controller = LoadLand(land->resource);
        ASSERT_NE(controller, nullptr);
        std::vector<std::string> order;   // the land's Deco and owner stages in play order
        for (const auto& s : t.GetStagesByLand(land->id))
            if (s->stageCondition == StageCondition::Deco || s->stageCondition == StageCondition::ScriptPrince)
                order.push_back(s->resource);
        for (StoryArrival* a : controller->ground->GetComponentsInChildren<StoryArrival>(true)) {
            const std::string name = a->gameObject().name();
            auto at = std::find(order.begin(), order.end(), a->stage);
            ASSERT_NE(at, order.end()) << name << " comes with \"" << a->stage << "\", no story stage of this land";
            controller->HideDecoAll();
            for (auto s = order.begin(); s != at; ++s) controller->ShowDeco(*s);
            EXPECT_FALSE(a->gameObject().activeSelf()) << name << " is there before stage " << a->stage;
            controller->ShowDeco(a->stage);
            EXPECT_TRUE(a->gameObject().activeInHierarchy()) << name << " is not there after stage " << a->stage;
        }
        for (const auto& [stage, names] : told) {
            if (std::find(order.begin(), order.end(), stage) == order.end()) continue;
            toldSeen.insert(stage);
            std::vector<std::string> arriving;
            for (engine::Object* o : controller->FindArrivals(stage)) arriving.push_back(o->name());
            EXPECT_EQ(arriving, names) << "who comes with " << stage;
        }
        for (engine::Object* r : engine.scenes().activeScene().GetRootObjects()) r->SetActive(false);
    }
    EXPECT_EQ(toldSeen.size(), told.size()) << "every owner stage above is in some land";
}

}  // namespace
