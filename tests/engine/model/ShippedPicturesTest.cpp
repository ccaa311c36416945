// Every puzzle picture the game ships: it loads through the resource index, has a playable number
// of pieces, sits centred with its longer side 4 units, and turns the way its stage allows.
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/res/Resources.h"

namespace {

// The stage pictures named in the content plan, in stage order.
std::vector<std::string> PlannedPictures() {
    std::ifstream plan(std::string(SHARDLANDS_SOURCE_DIR) + "/docs/content-plan.md");
    const std::regex stageRow(R"(^\|\s*\d+\s*\|\s*\d+\s*\|\s*(\w+)\s*\|\s*(Normal|Deco|ScriptPrince)\s*\|)");
    std::vector<std::string> names;
    std::smatch match;
    for (std::string line; std::getline(plan, line);)
        if (std::regex_search(line, match, stageRow)) names.push_back(match[1]);
    return names;
}

class ShippedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    }
    void TearDown() override { engine::Resources::Main().Reset(); }
};

TEST_F(ShippedPicturesTest, EveryPlannedPictureIsListedWithItsSource) {
    std::ifstream file(std::string(SHARDLANDS_SOURCE_DIR) + "/content/pictures/pictures.json");
    const nlohmann::json list = nlohmann::json::parse(file);
    std::vector<std::string> listed;
    for (const auto& picture : list.at("pictures")) {
        listed.push_back(picture.at("name"));
        const std::string svg = std::string(SHARDLANDS_SOURCE_DIR) + "/content/pictures/" + picture.at("svg").get<std::string>();
        EXPECT_TRUE(std::ifstream(svg).good()) << svg;
    }
    const std::vector<std::string> planned = PlannedPictures();
    EXPECT_GE(planned.size(), 80u);
    EXPECT_EQ(listed, planned);
    // The stage table plays the same pictures in the same order.
    std::ifstream stageFile(std::string(SHARDLANDS_SOURCE_DIR) + "/content/tables/Stage.json");
    std::vector<std::string> staged;
    for (const auto& stage : nlohmann::json::parse(stageFile)) staged.push_back(stage.at("resource"));
    EXPECT_EQ(staged, planned);
}

TEST_F(ShippedPicturesTest, EachLoadsAndIsPlayable) {
    for (const std::string& name : PlannedPictures()) {
        SCOPED_TRACE(name);
        std::string error;
        const std::optional<engine::PictureModel> model = engine::PictureModel::Load("Model2D/" + name, &error);
        ASSERT_TRUE(model) << error;
        EXPECT_EQ(model->name, name);
        EXPECT_GE(model->triangles.size(), 120u);
        EXPECT_LE(model->triangles.size(), 420u);

        const glm::vec3 low = model->BoundsMin(), high = model->BoundsMax();
        EXPECT_NEAR(std::max(high.x - low.x, high.y - low.y), 4.0f, 1e-4f);
        EXPECT_NEAR(low.x + high.x, 0.0f, 1e-4f);
        EXPECT_NEAR(low.y + high.y, 0.0f, 1e-4f);
        EXPECT_EQ(low.z, 0.0f);
        EXPECT_EQ(high.z, 0.0f);
        for (const engine::PictureTriangle& t : model->triangles)
            for (const glm::vec4& c : t.colors) {
                EXPECT_TRUE(c.x >= 0.0f && c.x <= 1.0f && c.y >= 0.0f && c.y <= 1.0f && c.z >= 0.0f && c.z <= 1.0f);
                EXPECT_EQ(c.w, 1.0f);
            }

        EXPECT_GT(model->frontToBackSpace, 0.2f);
        EXPECT_LE(model->frontToBackSpace, 0.6f);
        // The first stage's tutorial only drags sideways (no pitch to undo), the second only up and down.
        if (name == "apple") {
            EXPECT_EQ(model->angleX, 0.0f);
        } else {
            EXPECT_GE(std::abs(model->angleX), 25.0f);
            EXPECT_LE(std::abs(model->angleX), 70.0f);
        }
        if (name == "mushroom") {
            EXPECT_EQ(model->angleY, 0.0f);
        } else {
            EXPECT_GE(std::abs(model->angleY), 25.0f);
            EXPECT_LE(std::abs(model->angleY), 70.0f);
        }
    }
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

// Difficulty rises gently from land to land: the mean number of pieces grows, by a few dozen at
// most, and only the tutorial stages at the start lock an axis.
TEST_F(ShippedPicturesTest, DifficultyRisesGentlyFromLandToLand) {
    std::ifstream stageFile(std::string(SHARDLANDS_SOURCE_DIR) + "/content/tables/Stage.json");
    std::map<std::string, int> landOf;
    for (const auto& stage : nlohmann::json::parse(stageFile)) landOf[stage.at("resource")] = stage.at("landId");
    std::ifstream file(std::string(SHARDLANDS_SOURCE_DIR) + "/content/pictures/pictures.json");
    const nlohmann::json list = nlohmann::json::parse(file);
    std::map<int, std::pair<double, int>> budget;   // land -> (sum of triangles, pictures)
    for (const auto& picture : list.at("pictures")) {
        const std::string name = picture.at("name");
        ASSERT_TRUE(landOf.count(name)) << name << " is no stage's picture";
        auto& b = budget[landOf[name]];
        b.first += picture.at("triangles").get<double>();
        ++b.second;
        const auto& angles = picture.at("angles");
        if (picture.at("stage").get<int>() > 2) {
            EXPECT_NE(angles.at(0).get<double>(), 0.0) << name << " locks an axis";
            EXPECT_NE(angles.at(1).get<double>(), 0.0) << name << " locks an axis";
        }
    }
    ASSERT_GE(budget.size(), 5u);
    double previous = 0.0;
    for (const auto& [land, b] : budget) {
        const double mean = b.first / b.second;
        SCOPED_TRACE("land " + std::to_string(land) + ": " + std::to_string(mean) + " triangles on average");
        EXPECT_GE(mean, previous);
        if (previous > 0.0) {
            EXPECT_LE(mean, previous + 50.0);
        }
        previous = mean;
    }
}

}  // namespace
