/*
 * Checks the land pictures that ship as generated resources against the land table, the browser's
 * layout and the land scenes themselves. The table's lands marked as in use drive the first three
 * tests, so a new land is covered as soon as it is listed. Pictures are read into plain RGB bytes
 * and compared by mean difference: a large one proves two lands distinct, a tiny one proves a
 * picture current. The drawing tests need an OpenGL context and are skipped where there is none.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/res/Resources.h"
#include "src/lobby/LandPicture.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;   // top row first
};

// Reads the table file directly instead of going through the table manager, so it needs no loaded
// tables. An entry without isUse counts as not in use.
std::vector<std::string> LandsInUse() {
    std::ifstream in(std::filesystem::path(SHARDLANDS_SOURCE_DIR) / "content" / "tables" / "Land.json");
    std::vector<std::string> out;
    for (const auto& land : nlohmann::json::parse(in))
        if (land.value("isUse", false)) out.push_back(land.at("resource").get<std::string>());
    return out;
}

std::filesystem::path ShippedFile(const std::string& land) {
    return std::filesystem::path(SHARDLANDS_GENERATED_RESOURCES) / (LandPicture::ResourcePath(land) + ".png");
}

std::optional<Picture> ReadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    // Asks for three channels whatever the file holds, so an alpha channel is dropped and the byte
    // count is always width x height x 3. The pointer carries the library's own release function,
    // which frees the pixels on every way out.
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file.string().c_str(), &w, &h, &n, 3), stbi_image_free);
    if (!data) return std::nullopt;
    return Picture{w, h, std::vector<std::uint8_t>(data.get(), data.get() + static_cast<size_t>(w) * h * 3)};
}

// Mean difference per channel, 0..255.
double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Both buffers must have the same size and not be empty: b is indexed by a's length, and the
    // sum is divided by it.
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
}

class LandPictureTest : public ::testing::Test {
protected:
    // No engine is created here, since reading files needs none; the tests that draw make their
    // own. The shared resource roots are reset before and after.
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    }
    void TearDown() override {
        engine::Resources::Main().Reset();
        engine::Log::SetQuiet(false);
    }
};

// The build draws one picture per land in use; each shows a land (not an empty sky) and no two
// lands look alike.
TEST_F(LandPictureTest, EveryLandInUseHasAPictureOfItsOwn) {
    const auto lands = LandsInUse();
    ASSERT_GE(lands.size(), 3u);
    std::vector<Picture> pictures;
    for (const std::string& land : lands) {
        SCOPED_TRACE(land);
        auto picture = ReadPng(ShippedFile(land));
        ASSERT_TRUE(picture) << "no picture at " << ShippedFile(land);
        EXPECT_EQ(picture->width, LandPicture::kWidth);
        EXPECT_EQ(picture->height, LandPicture::kHeight);
        // The sky is the top-left corner's colour; the land covers a good part of the picture and
        // has many colours in it.
        const std::uint8_t* sky = picture->rgb.data();
        size_t land_pixels = 0;
        std::set<int> colours;
        for (size_t i = 0; i < picture->rgb.size(); i += 3) {
            const std::uint8_t* p = &picture->rgb[i];
            // The three channel differences are added up. Eight on each channel gives 24 and still
            // counts as sky; nine on each gives 27 and counts as land.
            if (std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]) > 24) ++land_pixels;
            // Drops the low three bits of each channel and packs the rest into 15 bits, so 200 to
            // 207 count as one shade. Slight gradients therefore do not inflate the number of
            // colours.
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
        EXPECT_GT(land_pixels, picture->rgb.size() / 3 / 4) << "mostly sky";
        EXPECT_GT(colours.size(), 200u) << "too few colours for a land";
        pictures.push_back(std::move(*picture));
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            // Pictures of different sizes cannot be compared byte by byte, and differ anyway.
            if (pictures[i].rgb.size() != pictures[j].rgb.size()) continue;
            EXPECT_GT(MeanDifference(pictures[i].rgb, pictures[j].rgb), 12.0) << lands[i] << " looks like " << lands[j];
        }
}

// The browser's card has an image for every land in use, named after the land and showing its
// picture (the layout script lists them from the land table: run it again when a land is added).
TEST_F(LandPictureTest, TheBrowsersCardHasAnImageForEveryLandInUse) {
    std::ifstream in(std::filesystem::path(SHARDLANDS_CONTENT_RESOURCES) / "Layouts" / "UIMyLands.json");
    const nlohmann::json layout = nlohmann::json::parse(in);
    // A depth-first search by name. It is a std::function so that the lambda can call itself, and
    // the pointers it returns point into the parsed layout, which has to outlive them.
    std::function<const nlohmann::json*(const nlohmann::json&, const std::string&)> find =
        [&](const nlohmann::json& node, const std::string& name) -> const nlohmann::json* {
        if (!node.is_object()) return nullptr;
        if (node.value("name", std::string()) == name) return &node;
        if (!node.contains("children")) return nullptr;
        for (const auto& child : node.at("children"))
            if (const nlohmann::json* found = find(child, name)) return found;
        return nullptr;
    };
    const nlohmann::json* images = find(layout, "Images");
    ASSERT_NE(images, nullptr);
    for (const std::string& land : LandsInUse()) {
        SCOPED_TRACE(land);
        const nlohmann::json* image = find(*images, land);
        ASSERT_NE(image, nullptr) << "no image for the land in the browser's card";
        std::string sprite;
        for (const auto& c : image->at("components"))
            if (c.value("type", std::string()) == "Image") sprite = c.value("sprite", std::string());
        EXPECT_EQ(sprite, LandPicture::ResourcePath(land));
    }
}

// The shipped pictures are the land scenes as they stand: drawing them again gives the same.
TEST_F(LandPictureTest, ThePicturesAreDrawnFromTheLandScenesAsTheyStand) {
    // The window is declared before the engine, so it is destroyed after it and the context
    // outlasts what the engine made with it.
    engine::HiddenGlWindow window(16, 16);
    if (!window.ok()) GTEST_SKIP() << "no GL 3.3 context on this machine: " << window.error();
    engine::Engine engine;
    for (const std::string& land : LandsInUse()) {
        SCOPED_TRACE(land);
        auto shipped = ReadPng(ShippedFile(land));
        ASSERT_TRUE(shipped);
        auto fresh = LandPicture::Render(land);
        ASSERT_TRUE(fresh);
        ASSERT_EQ(fresh->width, shipped->width);
        ASSERT_EQ(fresh->height, shipped->height);
        // A little room is left for rounding in rasterising. The limit is far below the 12 that
        // separates two lands, so a changed scene is not excused as noise.
        EXPECT_LT(MeanDifference(fresh->rgb, shipped->rgb), 0.5) << "the picture is out of date with its scene";
        EXPECT_EQ(engine.scenes().sceneCount(), 1) << "the land's scene is unloaded again";
    }
    for (const std::string& line : engine::Log::ErrorLines()) ADD_FAILURE() << "logged: " << line;
}

// A scene that is missing gives no picture and says which.
TEST_F(LandPictureTest, AMissingSceneGivesNoPicture) {
    engine::HiddenGlWindow window(16, 16);
    if (!window.ok()) GTEST_SKIP() << "no GL 3.3 context on this machine: " << window.error();
    engine::Engine engine;
    EXPECT_FALSE(LandPicture::Render("Land_Nowhere"));
    bool named = false;
    // All lines are searched, because the one naming the scene need not be the first.
    for (const std::string& line : engine::Log::ErrorLines()) named = named || line.find("Land_Nowhere") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
