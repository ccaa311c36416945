/*
 * Loads picture models through ModelLoader and compares the objects it builds with the raw
 * PictureModel data read from the same file. A "Model2D/" path gives a parent object with a
 * controller and one child per triangle, while a "UIOnly/" path gives one object that carries a
 * merged mesh itself. Input that cannot be read gives a null object plus a line in the engine's
 * error log, so the failing cases clear that log before they load. Two tests pass LoadFile a path
 * in the temp directory instead of a resource path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/support/PuzzleFixture.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"

namespace {

class ModelLoaderTest : public PuzzleFixture {};

// Searches for a substring in the logged error lines. Lines stay in the log until ClearErrors, so
// a caller clears it first, or an older message could satisfy the check.
bool AnyErrorMentions(const std::string& text) {
    for (auto& line : engine::Log::ErrorLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(ModelLoaderTest, Model2DGivesOneCentredPieceObjectPerTriangle) {
    auto picture = engine::PictureModel::Load("Model2D/fox");
    ASSERT_TRUE(picture);
    engine::Object* model = ModelLoader::Load("Model2D/fox");
    ASSERT_NE(model, nullptr);
    auto* controller = model->GetComponent<Model2DController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->angleX, picture->angleX);
    EXPECT_EQ(controller->angleY, picture->angleY);
    EXPECT_EQ(controller->angleZ, picture->angleZ);
    EXPECT_EQ(controller->frontToBackSpace, picture->frontToBackSpace);
    // The loop below indexes children and triangles with the same i, so a difference in count has
    // to stop the test here.
    ASSERT_EQ(model->children().size(), picture->triangles.size());

    std::shared_ptr<engine::Material> shared;
    for (size_t i = 0; i < picture->triangles.size(); ++i) {
        engine::Object* piece = model->children()[i].get();
        const auto& mesh = *piece->GetComponent<engine::MeshFilter>()->sharedMesh();
        ASSERT_EQ(mesh.vertices().size(), 3u);
        EXPECT_EQ(mesh.triangleCount(), 1);
        // The corners add up to zero exactly when the piece's origin is the average of its three
        // corners.
        const glm::vec3 sum = mesh.vertices()[0] + mesh.vertices()[1] + mesh.vertices()[2];
        EXPECT_LT(glm::length(sum), 1e-4f) << "corners are relative to the centre";
        // Starts far above a real growth, so the first corner replaces it.
        float nearestGrowth = 1e9f;
        for (size_t k = 0; k < 3; ++k) {
            // Mirrored in x for the puzzle camera, which looks from +z; each corner sits on the line
            // from the piece's centre through the file's corner, pushed out over the seam.
            const glm::vec3 file = picture->triangles[i].positions[k] * glm::vec3(-1, 1, 1);
            // Taking away the piece's position brings the file's corner into the piece's own
            // space, where it can be compared with the mesh corner.
            const glm::vec3 fromCentre = file - piece->transform().localPosition();
            const glm::vec3 corner = mesh.vertices()[k];
            // The cross product of two unit vectors is as long as the sine of the angle between
            // them, so a length near zero means both lie on one line.
            EXPECT_LT(glm::length(glm::cross(glm::normalize(fromCentre), glm::normalize(corner))), 1e-4f) << "on the line";
            const float growth = glm::length(corner) - glm::length(fromCentre);
            // Farther corners may move out by more than the overlap. A scaling about the centre
            // would do so: with corners 1 and 2 away and an overlap of 0.01, the factor 1.01 adds
            // 0.01 and 0.02.
            EXPECT_GE(growth, ModelLoader::kSeamOverlap - 1e-5f);
            nearestGrowth = std::min(nearestGrowth, growth);
            EXPECT_EQ(mesh.colors()[k], picture->triangles[i].colors[k]);
        }
        EXPECT_NEAR(nearestGrowth, ModelLoader::kSeamOverlap, 1e-5f) << "the nearest corner moves out by the overlap exactly";
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // The first piece sets the reference. The check compares pointers, so a separate material
        // with equal settings would fail.
        if (!shared) shared = renderer->sharedMaterial();
        EXPECT_EQ(renderer->sharedMaterial(), shared) << "one material for the whole model";
    }
    ASSERT_NE(shared->shader(), nullptr);
    EXPECT_EQ(shared->shader()->name(), "Velomar/UnlitVertexColor");
}

TEST_F(ModelLoaderTest, UIOnlyMapsOntoTheModel2DFileAndMergesIt) {
    auto picture = engine::PictureModel::Load("Model2D/apple");
    ASSERT_TRUE(picture);
    engine::Object* copy = ModelLoader::Load("UIOnly/apple");
    ASSERT_NE(copy, nullptr);
    // Both names must resolve to one file on disk; there is no second copy of the picture to keep
    // in step.
    EXPECT_EQ(engine::Resources::Main().Find("UIOnly/apple", {".gltf"}), engine::Resources::Main().Find("Model2D/apple", {".gltf"}));
    const auto& merged = *copy->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(merged.triangleCount(), static_cast<int>(picture->triangles.size()));
    // The card copy keeps the file's own coordinates.
    for (size_t k = 0; k < 3; ++k) EXPECT_LT(glm::distance(merged.vertices()[k], picture->triangles[0].positions[k]), 1e-4f);
    EXPECT_EQ(copy->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetInt("_StencilMask"), 10);
}

TEST_F(ModelLoaderTest, UnreadablePicturesGiveNoObjectAndAnErrorNamingTheFile) {
    struct Case {
        std::string path;
        std::string named;
    };
    for (const Case& c : {Case{"Model2D/no_such_picture", "no_such_picture"}, Case{"UIOnly/no_such_card", "no_such_card"}}) {
        engine::Log::ClearErrors();
        EXPECT_EQ(ModelLoader::Load(c.path), nullptr) << c.path;
        EXPECT_TRUE(AnyErrorMentions(c.named)) << c.path;
    }
    // The file exists but its text is not valid JSON, so this covers a failed parse and not a
    // failed lookup. The stream is a temporary that closes at the end of its statement, so the
    // text is written before LoadFile reads it.
    const auto broken = std::filesystem::temp_directory_path() / "shardlands_broken_picture.gltf";
    { std::ofstream(broken) << "{ not a model"; }
    engine::Log::ClearErrors();
    EXPECT_EQ(ModelLoader::LoadFile(broken), nullptr);
    EXPECT_TRUE(AnyErrorMentions(broken.filename().string()));
    std::filesystem::remove(broken);
}

TEST_F(ModelLoaderTest, LoadFileReadsAPictureOutsideTheResources) {
    auto file = engine::Resources::Main().Find("Model2D/owl", {".gltf"});
    ASSERT_TRUE(file);
    const auto copy = std::filesystem::temp_directory_path() / "shardlands_owl_copy.gltf";
    // Without overwrite_existing, a copy left behind by an interrupted run would make copy_file
    // throw.
    std::filesystem::copy_file(*file, copy, std::filesystem::copy_options::overwrite_existing);
    engine::Object* model = ModelLoader::LoadFile(copy);
    // The copy goes before the model is looked at, so the checks below also show that the loaded
    // object no longer needs its file.
    std::filesystem::remove(copy);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->children().size(), engine::PictureModel::LoadFile(*file)->triangles.size());
}

}  // namespace
