#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"

using engine::Texture;

namespace {

class TextureTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        // One folder per test and process: ctest runs the cases side by side.
        root = std::filesystem::temp_directory_path() /
               ("shardlands_texture_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        std::filesystem::create_directories(root / "Card");
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(root);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        // Drops the root that points into the folder just deleted, so it does not stay registered
        // after the case.
        engine::Resources::Main().Reset();
        engine::Log::SetQuiet(false);
    }
};

TEST_F(TextureTest, LoadsAPictureByResourcePathWithoutAGpu) {
    // 2 x 2: top row red, green; bottom row blue, white.
    engine::CapturedFrame picture{2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}};
    ASSERT_TRUE(engine::WritePng(root / "Card" / "back_01.png", picture));
    auto t = Texture::Load("Card/back_01");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    const auto& px = t->pixels();  // bottom row first, RGBA
    ASSERT_EQ(px.size(), 16u);
    // The first four bytes are the bottom left pixel, blue, with alpha 255 filled in because the
    // picture has only three bytes per pixel. A row takes 2 x 4 = 8 bytes, so red from the top row
    // starts at byte 8.
    EXPECT_EQ((std::vector<std::uint8_t>(px.begin(), px.begin() + 4)), (std::vector<std::uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ((std::vector<std::uint8_t>(px.begin() + 8, px.begin() + 12)), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(t->Bind(0), 0u) << "headless: nothing to bind";
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_F(TextureTest, MissingOrBadInputIsAnErrorLine) {
    EXPECT_EQ(Texture::Load("Card/none"), nullptr);
    // 2 x 2 RGBA needs 16 bytes, so 12 must be refused.
    EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<std::uint8_t>(12)), nullptr);
    std::filesystem::create_directories(root / "Bad");
    { std::ofstream(root / "Bad" / "x.png") << "not a png"; }
    EXPECT_EQ(Texture::Load("Bad/x"), nullptr);
    // One line for each of the three failed calls above.
    EXPECT_EQ(engine::Log::ErrorLines().size(), 3u);
}

TEST_F(TextureTest, AFilesPixelsAreReadWhenFirstNeededAndADamagedOneDrawsEmpty) {
    engine::CapturedFrame picture{2, 1, {10, 20, 30, 40, 50, 60}};
    ASSERT_TRUE(engine::WritePng(root / "Card" / "lazy.png", picture));
    auto t = Texture::Load("Card/lazy");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 2);   // from the header alone
    EXPECT_EQ(t->height(), 1);
    EXPECT_FALSE(t->decoded());
    ASSERT_EQ(t->pixels().size(), 8u);
    EXPECT_TRUE(t->decoded());
    EXPECT_EQ(t->pixels()[4], 40);
    // A whole header over damaged pixel data: made, then an error line (once) at the first use.
    std::string bytes;
    {
        std::ifstream in(root / "Card" / "lazy.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 40u);
    for (size_t i = 37; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x5a);
    { std::ofstream(root / "Card" / "broken.png", std::ios::binary) << bytes; }
    auto broken = Texture::Load("Card/broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
    EXPECT_TRUE(broken->pixels().empty());
    EXPECT_TRUE(broken->pixels().empty());
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
    // New contents replace the file's for good.
    t->Replace(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(t->pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(TextureTest, PixelsGivenTopRowFirstAreStoredBottomRowFirst) {
    auto t = Texture::FromPixels(1, 2, {1, 1, 1, 1, 2, 2, 2, 2});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixels()[0], 2);
    // The last argument turns the row flip off, so the first row given stays first.
    auto same = Texture::FromPixels(1, 2, {1, 1, 1, 1, 2, 2, 2, 2}, false);
    EXPECT_EQ(same->pixels()[0], 1);
}

}  // namespace
