// Reading the tool's inputs: SVG drawn at the asked size with straight colour, PNG read back as
// written, and unreadable files named.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/picture/RasterImage.h"

namespace fs = std::filesystem;
using picture::RasterImage;

namespace {

// Gives each test an empty folder of its own. The process id in its name keeps test programs that
// run side by side apart, and TearDown deletes the folder, so the next test in the same process
// can use the name again.
class RasterImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / ("raster_image_test_" + std::to_string(::getpid()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned. A std::string is written with its full length,
        // zero bytes included, which the PNG header below relies on.
        std::ofstream(m_Dir / name) << text;
        return m_Dir / name;
    }
    fs::path m_Dir;
};

TEST_F(RasterImageTest, SvgIsDrawnAtTheAskedSizeWithStraightColour) {
    // A 36 x 18 drawing: left half opaque orange, right half orange at half opacity.
    const fs::path svg = Write("half.svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='36' height='18' viewBox='0 0 36 18'>"
        "<rect x='0' y='0' width='18' height='18' fill='#ff8000'/>"
        "<rect x='18' y='0' width='18' height='18' fill='#ff8000' fill-opacity='0.5'/></svg>");
    std::string error;
    // The drawing keeps its shape inside the 128 x 128 box: 36 x 18 is scaled by 128 / 36, which
    // gives 128 x 64.
    const auto image = RasterImage::Load(svg, 128, 128, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width(), 128);
    EXPECT_EQ(image->Height(), 64);
    // The halves meet at x = 64, so columns 10 and 100 are well away from any blended edge.
    const glm::vec4 left = image->At(10, 30), right = image->At(100, 30);
    EXPECT_NEAR(left.x, 1.0f, 0.01f);
    EXPECT_NEAR(left.y, 128.0f / 255.0f, 0.01f);
    EXPECT_NEAR(left.w, 1.0f, 0.01f);
    // Colour multiplied by its opacity would give about 0.5 for red here and 0.25 for green,
    // instead of 1.0 and 0.5.
    EXPECT_NEAR(right.x, 1.0f, 0.02f) << "colour is not darkened by its transparency";
    EXPECT_NEAR(right.y, 128.0f / 255.0f, 0.02f);
    EXPECT_NEAR(right.w, 0.5f, 0.01f);
}

TEST_F(RasterImageTest, PngRoundTripAndShrink) {
    RasterImage image(40, 20, glm::vec4(0.0f));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) image.At(x, y) = x < 20 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1);
    ASSERT_TRUE(image.SavePng(m_Dir / "two.png"));

    std::string error;
    // The limit of 20 halves the 40 x 20 picture to 20 x 10, and the 512 has no effect on a PNG.
    // The colour edge moves from column 20 to column 10, so columns 2 and 17 come from a single
    // colour and can be compared exactly.
    const auto loaded = RasterImage::Load(m_Dir / "two.png", 512, 20, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Width(), 20) << "shrunk to the size limit";
    EXPECT_EQ(loaded->Height(), 10);
    EXPECT_EQ(loaded->At(2, 5), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(loaded->At(17, 5), glm::vec4(0, 0, 1, 1));
}

TEST_F(RasterImageTest, UnreadableInputsAreNamed) {
    std::string error;
    EXPECT_FALSE(RasterImage::Load(m_Dir / "missing.jpg", 64, 64, &error));
    EXPECT_EQ(error, (m_Dir / "missing.jpg").string() + ": cannot open the file");

    EXPECT_FALSE(RasterImage::Load(Write("broken.svg", "<svg"), 64, 64, &error));
    // rfind with position 0 asks whether the message starts with this text. The reason in the
    // brackets is left unchecked.
    EXPECT_EQ(error.rfind((m_Dir / "broken.svg").string() + ": cannot read the SVG (", 0), 0u) << error;

    EXPECT_FALSE(RasterImage::Load(Write("broken.png", "not a png"), 64, 64, &error));
    EXPECT_EQ(error.rfind((m_Dir / "broken.png").string() + ": cannot read the PNG (", 0), 0u) << error;
}

// Hostile pictures are refused before they are read: entities that could expand a small file to
// gigabytes, an SVG too large to be a picture, a PNG claiming more pixels than any picture has.
TEST_F(RasterImageTest, HostileInputsAreRefusedBeforeTheyAreRead) {
    std::string error;
    const std::string entities = R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaaaaaaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
                                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><text>&b;&b;</text></svg>)";
    EXPECT_FALSE(RasterImage::Load(Write("entities.svg", entities), 64, 64, &error));
    EXPECT_EQ(error, (m_Dir / "entities.svg").string() + ": the SVG declares XML entities, which pictures never need; it is not read");

    const std::string padding(RasterImage::kMaxSvgBytes, ' ');
    EXPECT_FALSE(RasterImage::Load(Write("huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)" + padding + "</svg>"), 64, 64, &error));
    EXPECT_NE(error.find(": the SVG is larger than "), std::string::npos) << error;

    // A PNG whose header claims 10000 x 10000 pixels (its chunks' checksums are not looked at).
    std::string png = "\x89PNG\r\n\x1a\n";
    const auto be32 = [&png](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 255));
    };
    be32(13);
    png += "IHDR";
    be32(10000);
    be32(10000);
    png += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0);
    EXPECT_FALSE(RasterImage::Load(Write("claims.png", png), 64, 64, &error));
    EXPECT_EQ(error, (m_Dir / "claims.png").string() + ": the PNG is 10000 x 10000 pixels; at most 8192 on a side is read");
}

// Inputs that would hold the reader up: a JPEG of thousands of refinement scans (minutes of
// decoding), an SVG that points at a FIFO or at standard input (blocking the drawing for good).
// Each is refused or drawn without what it points at, at once.
TEST_F(RasterImageTest, NothingAPictureHoldsOrPointsAtCanHoldTheReaderUp) {
    ASSERT_EQ(::mkfifo((m_Dir / "never.fifo").c_str(), 0644), 0);
    // A JPEG of 10000 scans: each a start-of-scan segment and a little coded data.
    std::string jpeg = "\xFF\xD8";
    for (int i = 0; i < 10000; ++i) jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34", 12);
    jpeg += "\xFF\xD9";
    const std::string svgHead = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="16" height="16">)"
                                R"(<rect width="16" height="16" fill="#3080f0"/>)";
    struct Case {
        const char* name;
        std::string file, contents;
        bool loads;
        const char* error;
    };
    const Case cases[] = {
        {"10000 scans", "scans.jpg", jpeg, false, "the JPEG has 10000 scans; at most 100 are decoded"},
        {"an image from a FIFO", "fifo.svg", svgHead + R"(<image width="16" height="16" xlink:href=")" + (m_Dir / "never.fifo").string() + R"("/></svg>)", true, ""},
        {"an image from standard input", "stdin.svg", svgHead + R"(<image width="16" height="16" xlink:href="file:///dev/stdin"/></svg>)", true, ""},
        {"a relative image", "relative.svg", svgHead + R"(<image width="16" height="16" xlink:href="never.fifo"/></svg>)", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = m_Dir / c.file;
        std::ofstream(file, std::ios::binary) << c.contents;
        std::string error;
        const auto started = std::chrono::steady_clock::now();
        const auto image = RasterImage::Load(file, 64, 64, &error);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(image.has_value(), c.loads) << error;
        if (!c.loads) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // The file itself a FIFO: refused, not waited on.
    std::string error;
    fs::rename(m_Dir / "never.fifo", m_Dir / "fifo-itself.svg");
    EXPECT_FALSE(RasterImage::Load(m_Dir / "fifo-itself.svg", 64, 64, &error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

}  // namespace
