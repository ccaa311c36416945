// Photos as puzzle pictures: JPEG read upright, the subject cut from a plain background, hostile
// or useless files refused, and a photo's puzzle keeping the photo's colours where it has them.
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <cstdio>
#include <jpeglib.h>
#include <unistd.h>

#include "engine/model/PictureModelWriter.h"
#include "tools/picture/JpegDecode.h"
#include "tools/picture/JpegInfo.h"
#include "tools/picture/PictureConverter.h"
#include "tools/picture/PicturePreview.h"
#include "tools/picture/RasterImage.h"
#include "tools/picture/SubjectCut.h"

namespace fs = std::filesystem;
using picture::RasterImage;
using picture::SubjectCut;

namespace {

// Small deterministic noise, as a camera sensor adds it.
float Noise(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 1023) / 1023.0f - 0.5f;
}

// A photo-like picture: a softly lit grey-blue wall (a gradient with noise) and, in front of it, an
// orange ball with a green box beside it, casting no hard edge into the wall.
RasterImage StudioPhoto(int w, int h) {
    RasterImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float light = 0.78f + 0.12f * static_cast<float>(x + y) / static_cast<float>(w + h);
            glm::vec4 c(light * 0.92f, light * 0.95f, light, 1.0f);
            const float dx = (x + 0.5f) / w - 0.4f, dy = (y + 0.5f) / h - 0.5f;
            if (dx * dx + dy * dy < 0.22f * 0.22f) c = glm::vec4(0.95f, 0.45f - 0.3f * dy, 0.08f, 1.0f);
            if (x > w * 0.66 && x < w * 0.86 && y > h * 0.35 && y < h * 0.7) c = glm::vec4(0.15f, 0.6f, 0.25f, 1.0f);
            const float n = 0.02f * Noise(x, y);
            image.At(x, y) = glm::vec4(glm::clamp(glm::vec3(c) + n, 0.0f, 1.0f), 1.0f);
        }
    return image;
}

std::vector<unsigned char> Rgb8(const RasterImage& image) {
    std::vector<unsigned char> out;
    out.reserve(static_cast<std::size_t>(image.Width()) * image.Height() * 3);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            for (int c = 0; c < 3; ++c) out.push_back(static_cast<unsigned char>(std::lround(image.At(x, y)[c] * 255.0f)));
    return out;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

std::vector<unsigned char> JpegBytes(const RasterImage& image, int quality = 92) {
    std::vector<unsigned char> out;
    const std::vector<unsigned char> rgb = Rgb8(image);
    stbi_write_jpg_to_func(AppendBytes, &out, image.Width(), image.Height(), 3, rgb.data(), quality);
    return out;
}

// The APP1 segment a camera writes, holding only the orientation, in big- or little-endian TIFF.
std::vector<unsigned char> ExifSegment(int orientation, bool bigEndian) {
    std::vector<unsigned char> tiff;
    const auto u16 = [&](unsigned v) {
        if (bigEndian) tiff.insert(tiff.end(), {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v & 255)});
        else tiff.insert(tiff.end(), {static_cast<unsigned char>(v & 255), static_cast<unsigned char>(v >> 8)});
    };
    const auto u32 = [&](unsigned v) {
        if (bigEndian) { u16(v >> 16); u16(v & 0xFFFF); }
        else { u16(v & 0xFFFF); u16(v >> 16); }
    };
    tiff.insert(tiff.end(), bigEndian ? std::initializer_list<unsigned char>{'M', 'M'} : std::initializer_list<unsigned char>{'I', 'I'});
    u16(42);
    u32(8);
    u16(2);                                          // two entries: something else, then the orientation
    u16(0x010F); u16(2); u32(4); u32(0);             // the camera maker, an ASCII value we skip
    u16(0x0112); u16(3); u32(1); u16(static_cast<unsigned>(orientation)); u16(0);
    u32(0);
    std::vector<unsigned char> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    const std::size_t length = segment.size() - 2;
    segment[2] = static_cast<unsigned char>(length >> 8);
    segment[3] = static_cast<unsigned char>(length & 255);
    return segment;
}

std::vector<unsigned char> WithExif(std::vector<unsigned char> jpeg, int orientation, bool bigEndian) {
    const std::vector<unsigned char> segment = ExifSegment(orientation, bigEndian);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

class PhotoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / ("photo_test_" + std::to_string(::getpid()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }
    fs::path Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::ofstream(m_Dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return m_Dir / name;
    }
    fs::path m_Dir;
};

// Left half red, right half blue, 64 x 32 as stored: each orientation must show where the red went.
TEST_F(PhotoTest, JpegIsTurnedUprightAsItsExifSays) {
    RasterImage stored(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) stored.At(x, y) = x < 32 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1);
    struct Case {
        int orientation;
        bool bigEndian;
        int width, height;
        glm::ivec2 red;    // a point that must be red once upright
    };
    const Case cases[] = {
        {1, false, 64, 32, {8, 16}},  {2, true, 64, 32, {56, 16}},  {3, false, 64, 32, {56, 16}},
        {4, true, 64, 32, {8, 16}},   {5, false, 32, 64, {16, 8}},  {6, true, 32, 64, {16, 8}},
        {7, false, 32, 64, {16, 56}}, {8, true, 32, 64, {16, 56}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const std::vector<unsigned char> bytes = WithExif(JpegBytes(stored), c.orientation, c.bigEndian);
        EXPECT_EQ(picture::JpegOrientation(bytes), c.orientation);
        std::string error;
        const auto image = RasterImage::Load(Write("turned.jpg", bytes), 512, 512, &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->Width(), c.width);
        ASSERT_EQ(image->Height(), c.height);
        const glm::vec4 red = image->At(c.red.x, c.red.y);
        EXPECT_GT(red.x, 0.8f);
        EXPECT_LT(red.z, 0.2f);
        const glm::vec4 other = image->At(c.width - 1 - c.red.x, c.height - 1 - c.red.y);
        EXPECT_GT(other.z, 0.8f) << "the far corner is blue";
    }
}

TEST_F(PhotoTest, DamagedExifIsReadAsUpright) {
    std::vector<unsigned char> bytes = WithExif(JpegBytes(RasterImage(16, 16, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f))), 6, false);
    for (int i = 16; i < 20; ++i) bytes[i] = 0xFF;   // the directory's offset now points far past the segment
    EXPECT_EQ(picture::JpegOrientation(bytes), 1);
    const std::vector<unsigned char> noise = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 'E', 'x'};   // a segment claiming 64 KB
    EXPECT_EQ(picture::JpegOrientation(noise), 1);
    EXPECT_EQ(picture::JpegOrientation({}), 1);
}

// What the tool is given and what it must say: a picture where one is possible, a clear refusal
// naming the file where not, before any large amount of memory is taken.
TEST_F(PhotoTest, UnusableFilesAreRefusedClearly) {
    std::string error;
    RasterImage tiny(1, 1, glm::vec4(1, 0, 0, 1));
    ASSERT_TRUE(tiny.SavePng(m_Dir / "dot.png"));
    EXPECT_FALSE(RasterImage::Load(m_Dir / "dot.png", 512, 512, &error));
    EXPECT_EQ(error, (m_Dir / "dot.png").string() + ": the PNG is 1 x 1 pixels; a picture needs at least 8 on a side");

    const std::vector<unsigned char> whole = JpegBytes(StudioPhoto(200, 150));
    const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    EXPECT_FALSE(RasterImage::Load(Write("cut.jpg", cut), 512, 512, &error));
    EXPECT_EQ(error, (m_Dir / "cut.jpg").string() + ": the JPEG is cut off (it has no end marker)");

    // A header claiming 30,000 x 30,000 pixels: 3.6 GB once decoded.
    std::vector<unsigned char> claims = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x75, 0x30, 0x75, 0x30, 0x03,
                                         0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    EXPECT_FALSE(RasterImage::Load(Write("claims.jpg", claims), 512, 512, &error));
    EXPECT_EQ(error, (m_Dir / "claims.jpg").string() +
                         ": the JPEG is 30000 x 30000 pixels; at most 16384 on a side and 64 million in all is read");

    EXPECT_FALSE(RasterImage::Load(Write("garbage.jpg", {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02, 0xFF, 0xD9}), 512, 512, &error));
    EXPECT_EQ(error.rfind((m_Dir / "garbage.jpg").string() + ": cannot read the JPEG (", 0), 0u) << error;

    EXPECT_FALSE(RasterImage::Load(Write("notes.txt", {'h', 'e', 'l', 'l', 'o'}), 512, 512, &error));
    EXPECT_EQ(error, (m_Dir / "notes.txt").string() + ": not a PNG, JPEG or SVG file");
}

TEST_F(PhotoTest, APhotoWithAnyNameIsKnownByItsBytesAndScaledDownAsItIsRead) {
    const std::vector<unsigned char> bytes = JpegBytes(StudioPhoto(3000, 2000), 85);
    std::string error;
    const auto image = RasterImage::Load(Write("IMG_0042", bytes), 512, 512, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width(), 512);
    EXPECT_EQ(image->Height(), 341);
    EXPECT_TRUE(image->IsOpaque());
}

// A JPEG written by libjpeg itself, which (unlike stb) can store four inks as Adobe programs do.
std::vector<unsigned char> LibjpegBytes(int w, int h, J_COLOR_SPACE space, const std::vector<unsigned char>& pixel) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = static_cast<int>(pixel.size());
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row;
    for (int x = 0; x < w; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<unsigned char> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

TEST_F(PhotoTest, APhotoIsDecodedAtTheSmallestScaleThatStillGivesTheSizeNeeded) {
    struct Case {
        int w, h, needed;
        int decodedW, decodedH;
    } cases[] = {
        {1200, 800, 128, 150, 100},    // an eighth
        {1000, 1536, 192, 125, 192},   // an eighth is just enough, for the taller side
        {800, 600, 256, 300, 225},     // three eighths: a quarter would give 200
        {600, 400, 512, 525, 350},     // seven eighths
        {300, 200, 512, 300, 200},     // smaller than needed: whole
        {640, 480, 0, 640, 480},       // no size asked: whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " for " + std::to_string(c.needed));
        const RasterImage source = StudioPhoto(c.w, c.h);
        std::string error;
        const auto decoded = picture::DecodeJpeg(JpegBytes(source), c.needed, &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->fullWidth, c.w);
        EXPECT_EQ(decoded->fullHeight, c.h);
        EXPECT_EQ(decoded->width, c.decodedW);
        EXPECT_EQ(decoded->height, c.decodedH);
        ASSERT_EQ(decoded->rgba.size(), static_cast<std::size_t>(c.decodedW) * c.decodedH * 4);
        // What the puzzle gets keeps the photo's colours: compared with the source shrunk alike.
        const auto image = RasterImage::Load(Write("photo.jpg", JpegBytes(source)), 512, c.needed, &error);
        ASSERT_TRUE(image) << error;
        const RasterImage expected = source.Shrunk(c.needed > 0 ? c.needed : 1 << 20);
        ASSERT_EQ(image->Width(), expected.Width());
        ASSERT_EQ(image->Height(), expected.Height());
        double off = 0.0;
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x) off += glm::length(glm::vec3(image->At(x, y) - expected.At(x, y)));
        EXPECT_LT(off / (image->Width() * image->Height()), 0.03);
    }
}

TEST_F(PhotoTest, GreyAndFourInkPhotosComeOutInTheirColours) {
    struct Case {
        const char* name;
        J_COLOR_SPACE space;
        std::vector<unsigned char> stored;
        glm::vec3 colour;
    } cases[] = {
        {"grey", JCS_GRAYSCALE, {128}, glm::vec3(128.0f / 255.0f)},
        {"rgb", JCS_RGB, {200, 40, 90}, glm::vec3(200, 40, 90) / 255.0f},
        // Adobe's inverted inks: each channel is scaled by the (inverted) black.
        {"inks without black", JCS_CMYK, {200, 40, 90, 255}, glm::vec3(200, 40, 90) / 255.0f},
        {"inks with black", JCS_CMYK, {255, 255, 128, 128}, glm::vec3(128, 128, 64) / 255.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto image = RasterImage::Load(Write("inks.jpg", LibjpegBytes(64, 48, c.space, c.stored)), 512, 512, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->Width(), 64);
        EXPECT_LT(glm::length(glm::vec3(image->At(20, 20)) - c.colour), 0.03f);
        EXPECT_EQ(image->At(20, 20).a, 1.0f);
    }
}

TEST(SubjectCutTest, APlainBackgroundIsCutAwayAndTheSubjectKept) {
    RasterImage photo = StudioPhoto(300, 240);
    const picture::SubjectCutResult result = SubjectCut::Apply(photo);
    ASSERT_TRUE(result.cut) << result.reason;
    // The ball (22% of each side as its radii) and the box take about a fifth of the picture.
    const double expected = 3.14159 * 0.22 * 0.22 + 0.2 * 0.35;
    EXPECT_NEAR(result.subjectShare, expected, 0.05);
    EXPECT_EQ(photo.At(3, 3).w, 0.0f) << "the wall's corner";
    EXPECT_EQ(photo.At(290, 230).w, 0.0f) << "the wall's brightest corner";
    EXPECT_EQ(photo.At(120, 120).w, 1.0f) << "the ball's middle";
    EXPECT_EQ(photo.At(228, 125).w, 1.0f) << "the box";
    EXPECT_GT(photo.At(120, 120).x, 0.9f) << "colours stay as they were";
}

TEST(SubjectCutTest, PhotosWithoutAPlainBackgroundStayWhole) {
    struct Case {
        const char* name;
        RasterImage image;
        const char* reason;
    };
    RasterImage busy(120, 90), flat(120, 90, glm::vec4(0.4f, 0.5f, 0.6f, 1.0f)), framed = StudioPhoto(120, 90), clear = StudioPhoto(64, 64);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) busy.At(x, y) = glm::vec4(0.5f + Noise(x, y), 0.5f + Noise(y, x), 0.5f - Noise(x + 7, y), 1.0f);
    for (int y = 1; y < 89; ++y)   // the subject fills all but a thin frame
        for (int x = 1; x < 119; ++x) framed.At(x, y) = glm::vec4(0.9f, 0.2f + 0.005f * x, 0.1f + 0.004f * y, 1.0f);
    clear.At(10, 10).w = 0.5f;
    Case cases[] = {
        {"a busy street", busy, "the border is not one plain colour"},
        {"a blank wall", flat, "nothing stands out from the background"},
        {"a close-up", framed, "the background is too thin to cut away"},
        {"a picture with transparency", clear, "the picture has transparency of its own"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RasterImage before = c.image;
        const picture::SubjectCutResult result = SubjectCut::Apply(c.image);
        EXPECT_FALSE(result.cut);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(c.image.At(5, 5), before.At(5, 5)) << "the picture is untouched";
    }
}

// The whole path a photo takes, read from a JPEG file: the solved puzzle shows the photo's subject
// in the photo's colours, region by region, and the same photo and seed give the same bytes.
TEST_F(PhotoTest, APhotosPuzzleKeepsItsColoursAndIsRepeatable) {
    const RasterImage source = StudioPhoto(400, 300);
    const fs::path file = Write("photo.jpg", JpegBytes(source));

    const auto convert = [&](std::uint64_t seed) {
        std::string error;
        std::optional<RasterImage> image = RasterImage::Load(file, 512, 512, &error);
        EXPECT_TRUE(image) << error;
        EXPECT_TRUE(SubjectCut::Apply(*image).cut);
        picture::ConvertOptions options;
        options.triangles = 300;
        options.seed = seed;
        options.name = "photo";
        picture::PictureConverter converter(*image, options);
        return std::make_pair(converter.Convert(), *image);
    };
    const auto [model, cut] = convert(7);
    ASSERT_FALSE(model.triangles.empty());

    // The puzzle's pieces span 4 world units along the subject's longer side, centred on it; the
    // preview draws 4.3 units across.
    constexpr int kSize = 430;
    const RasterImage solved = picture::PicturePreview::Render(model, kSize, false);
    if (const char* keep = std::getenv("SHARDLANDS_KEEP_PHOTO_PREVIEW")) solved.SavePng(keep);
    glm::vec2 low(1e9f), high(-1e9f);
    for (int y = 0; y < cut.Height(); ++y)
        for (int x = 0; x < cut.Width(); ++x)
            if (cut.At(x, y).w >= 0.5f) {
                low = glm::min(low, glm::vec2(x, y));
                high = glm::max(high, glm::vec2(x + 1, y + 1));
            }
    const glm::vec2 middle = (low + high) * 0.5f;
    const float toUnits = 4.0f / std::max(high.x - low.x, high.y - low.y);
    const auto toPreview = [&](int x, int y) {
        const float wx = (x + 0.5f - middle.x) * toUnits, wy = (middle.y - y - 0.5f) * toUnits;
        return glm::ivec2(static_cast<int>((wx + 2.15f) * kSize / 4.3f), static_cast<int>((2.15f - wy) * kSize / 4.3f));
    };
    int regions = 0;
    const int cell = cut.Width() / 16;
    for (int cy = 0; cy + cell <= cut.Height(); cy += cell)
        for (int cx = 0; cx + cell <= cut.Width(); cx += cell) {
            glm::vec3 want(0.0f), got(0.0f);
            int subject = 0, n = 0;
            for (int y = cy; y < cy + cell; ++y)
                for (int x = cx; x < cx + cell; ++x, ++n) {
                    if (cut.At(x, y).w < 1.0f) continue;
                    ++subject;
                    want += glm::vec3(cut.At(x, y));
                    const glm::ivec2 p = toPreview(x, y);
                    got += glm::vec3(solved.At(p.x, p.y));
                }
            if (subject < n * 9 / 10) continue;   // regions on the outline are the triangles' to cut
            ++regions;
            EXPECT_LT(glm::distance(want / static_cast<float>(subject), got / static_cast<float>(subject)), 0.1f)
                << "region at " << cx << "," << cy;
        }
    EXPECT_GE(regions, 20) << "the ball and the box fill whole regions";
    // Where the wall was, the puzzle has no pieces: the preview's own background shows.
    const glm::ivec2 corner = toPreview(5, 5);
    EXPECT_NEAR(solved.At(corner.x, corner.y).x, 0.93f, 0.01f);

    EXPECT_EQ(engine::PictureModelWriter::ToText(model), engine::PictureModelWriter::ToText(convert(7).first));
}

// The tool as a designer runs it, on a table of inputs: a model and a line saying what happened,
// or exit status 1 and one clear line naming the file.
TEST_F(PhotoTest, TheToolTurnsPhotosIntoPuzzlesOrSaysWhyNot) {
    std::string error;
    const auto emoji = RasterImage::Load(fs::path(SHARDLANDS_SOURCE_DIR) / "content/pictures/svg/apple.svg", 256, 256, &error);
    ASSERT_TRUE(emoji) << error;
    ASSERT_TRUE(emoji->SavePng(m_Dir / "apple.png"));
    ASSERT_TRUE(RasterImage(1, 1, glm::vec4(1.0f)).SavePng(m_Dir / "dot.png"));
    const std::vector<unsigned char> photo = JpegBytes(StudioPhoto(640, 480));
    Write("photo.jpg", photo);
    Write("cut.jpg", std::vector<unsigned char>(photo.begin(), photo.begin() + 900));
    Write("claims.jpg", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x75, 0x30, 0x75, 0x30, 0x03, 0x01, 0x11, 0x00,
                         0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9});

    struct Case {
        std::string input, options;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"apple.png", "", 0, "triangles"},
        {"photo.jpg", "", 0, "subject cut from its background"},
        {"photo.jpg", "--keep-background", 0, "triangles"},
        {"dot.png", "", 1, "a picture needs at least 8 on a side"},
        {"cut.jpg", "", 1, "the JPEG is cut off"},
        {"claims.jpg", "", 1, "the JPEG is 30000 x 30000 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + " " + c.options);
        const fs::path out = m_Dir / "out.gltf", log = m_Dir / "out.txt";
        fs::remove(out);
        const std::string command = std::string("'") + SHARDLANDS_PICTURE_TOOL + "' '" + (m_Dir / c.input).string() + "' -o '" +
                                    out.string() + "' --triangles 120 " + c.options + " > '" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        std::ifstream in(log);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(fs::exists(out), c.status == 0);
    }
}

}  // namespace
