// The picture-to-puzzle conversion on small drawn pictures: the budget, the angle bound, dropped
// transparency, colours, placement in the game's space and repeatability.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/model/PictureModelWriter.h"
#include "tools/picture/PictureConverter.h"

using picture::ConvertOptions;
using picture::PictureConverter;
using picture::RasterImage;

namespace {

const glm::vec4 kRed(0.9f, 0.1f, 0.1f, 1.0f);
const glm::vec4 kBlue(0.1f, 0.2f, 0.9f, 1.0f);
const glm::vec4 kClear(0.0f);

// A red disc with a blue square in it on a transparent 256 x 256 picture.
RasterImage DiscWithSquare() {
    RasterImage image(256, 256, kClear);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Distances are taken from pixel centres, so the disc is symmetric about (128, 128),
            // the middle of the picture.
            const float dx = x + 0.5f - 128.0f, dy = y + 0.5f - 128.0f;
            if (dx * dx + dy * dy < 100.0f * 100.0f) image.At(x, y) = kRed;
            // Drawn after the disc so that blue replaces red. Columns and rows 100 to 155 make a
            // 56-pixel square centred like the disc.
            if (x >= 100 && x < 156 && y >= 100 && y < 156) image.At(x, y) = kBlue;
        }
    return image;
}

// Opaque only in the right half: red above, blue below.
RasterImage RightHalf() {
    RasterImage image(200, 200, kClear);
    for (int y = 0; y < 200; ++y)
        for (int x = 100; x < 200; ++x) image.At(x, y) = y < 100 ? kRed : kBlue;
    return image;
}

// Angles and depth are left at their defaults here; a test that needs given values sets them on
// the result.
ConvertOptions Options(int triangles, std::uint64_t seed = 1) {
    ConvertOptions options;
    options.triangles = triangles;
    options.seed = seed;
    options.name = "test";
    return options;
}

// Signed area in the x-y plane, ignoring z. A triangle wound clockwise comes out negative, so it
// would lower a sum of areas instead of hiding in it.
double Area(const engine::PictureTriangle& t) {
    const glm::vec3 u = t.positions[1] - t.positions[0], v = t.positions[2] - t.positions[0];
    return 0.5 * (u.x * v.y - u.y * v.x);
}

TEST(PictureConverterTest, BudgetIsRespectedAndMostlySpent) {
    const RasterImage image = DiscWithSquare();
    for (int budget : {40, 120, 250, 400}) {
        SCOPED_TRACE(budget);
        PictureConverter converter(image, Options(budget));
        const engine::PictureModel model = converter.Convert();
        EXPECT_LE(static_cast<int>(model.triangles.size()), budget);
        // With a budget of 40 the count must be from 36 to 40, so a converter that stops early
        // fails as surely as one that overspends.
        EXPECT_GE(static_cast<double>(model.triangles.size()), budget * 0.9);
        EXPECT_EQ(converter.Report().triangles, static_cast<int>(model.triangles.size()));
    }
}

TEST(PictureConverterTest, NoSliversAndEveryTriangleFacesTheViewer) {
    for (const RasterImage& image : {DiscWithSquare(), RightHalf()}) {
        PictureConverter converter(image, Options(200));
        const engine::PictureModel model = converter.Convert();
        ASSERT_FALSE(model.triangles.empty());
        EXPECT_EQ(converter.Report().slivers, 0);
        for (const engine::PictureTriangle& t : model.triangles) {
            const glm::dvec2 a(t.positions[0]), b(t.positions[1]), c(t.positions[2]);
            // The bound is 12 degrees. Positions are stored as floats and widened to double here,
            // and the small allowance covers rounding at the limit.
            EXPECT_GE(PictureConverter::SmallestAngle(a, b, c), 12.0 - 1e-6);
            EXPECT_GT(Area(t), 0.0) << "counter-clockwise seen from the viewer";
            // Exact comparison: the pieces must lie in the plane z = 0, not merely near it.
            for (const glm::vec3& p : t.positions) EXPECT_EQ(p.z, 0.0f);
        }
    }
}

TEST(PictureConverterTest, TransparentAreasAreDroppedAndTheRestCovered) {
    // The right half is 100 x 200 pixels: in the game it is 2 x 4 units, area 8, all of it covered.
    const RasterImage image = RightHalf();
    const engine::PictureModel model = PictureConverter(image, Options(150)).Convert();
    const glm::vec3 low = model.BoundsMin(), high = model.BoundsMax();
    // The height is the longer side, which sets the scale, so it is held tightly. At 50 pixels to
    // the unit, the width's 0.05 allows the cut edge to be off by 2.5 pixels.
    EXPECT_NEAR(high.y - low.y, 4.0f, 1e-4f);
    EXPECT_NEAR(high.x - low.x, 2.0f, 0.05f);
    double area = 0;
    for (const engine::PictureTriangle& t : model.triangles) area += Area(t);
    // An overlap would raise the sum and a hole would lower it. The allowance of 0.2 is 2.5% of
    // the area.
    EXPECT_NEAR(area, 8.0, 0.2);
}

TEST(PictureConverterTest, PictureIsCentredWithLongerSideFour) {
    const RasterImage image = DiscWithSquare();
    const engine::PictureModel model = PictureConverter(image, Options(120)).Convert();
    const glm::vec3 low = model.BoundsMin(), high = model.BoundsMax();
    EXPECT_NEAR(std::max(high.x - low.x, high.y - low.y), 4.0f, 1e-4f);
    // The sum of the two bounds is twice the centre, so zero means centred on that axis.
    EXPECT_NEAR(low.x + high.x, 0.0f, 1e-4f);
    EXPECT_NEAR(low.y + high.y, 0.0f, 1e-4f);
}

TEST(PictureConverterTest, TrianglesTakeTheColourUnderThem) {
    // Away from the colour border, a piece is the colour it covers, give or take its tone shift.
    const RasterImage image = RightHalf();
    const engine::PictureModel model = PictureConverter(image, Options(150)).Convert();
    int checked = 0;
    for (const engine::PictureTriangle& t : model.triangles) {
        const glm::vec3 centre = (t.positions[0] + t.positions[1] + t.positions[2]) / 3.0f;
        const float highest = std::max({t.positions[0].y, t.positions[1].y, t.positions[2].y});
        const float lowest = std::min({t.positions[0].y, t.positions[1].y, t.positions[2].y});
        // Row 100 is the middle of the picture and lands on y = 0. Both comparisons are strict, so
        // a triangle that only touches the border is still checked.
        if (lowest < 0.0f && highest > 0.0f) continue;   // spans the border at y = 0
        // Rows count downwards but y points up, so the red upper rows have positive y.
        const glm::vec4 expected = centre.y > 0.0f ? kRed : kBlue;
        // Red and blue are about 1.14 apart, so a limit of 0.12 leaves room for the tone shift but
        // cannot confuse the two.
        EXPECT_LT(glm::length(glm::vec3(t.colors[0]) - glm::vec3(expected)), 0.12f);
        // Each piece has one flat colour, so its three corners must match exactly.
        EXPECT_EQ(t.colors[0], t.colors[1]);
        EXPECT_EQ(t.colors[0], t.colors[2]);
        EXPECT_EQ(t.colors[0].w, 1.0f);
        ++checked;
    }
    // Keeps the test from passing on nothing, should the border check skip too many triangles.
    EXPECT_GT(checked, 100);
}

TEST(PictureConverterTest, SameSeedSameBytesOtherSeedOtherShades) {
    const RasterImage image = DiscWithSquare();
    const std::string first = engine::PictureModelWriter::ToText(PictureConverter(image, Options(150, 7)).Convert());
    const std::string again = engine::PictureModelWriter::ToText(PictureConverter(image, Options(150, 7)).Convert());
    // Only the seed differs. The whole written text is compared, so this shows that something
    // changed but not which part.
    const std::string other = engine::PictureModelWriter::ToText(PictureConverter(image, Options(150, 8)).Convert());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    PictureConverter twice(image, Options(150, 7));
    // The first result is thrown away on purpose: the second run must match a fresh converter, so
    // neither triangles nor the state of the random draw may carry over.
    twice.Convert();
    EXPECT_EQ(engine::PictureModelWriter::ToText(twice.Convert()), first) << "a converter can be run again";
}

TEST(PictureConverterTest, GivenAnglesAndDepthAreKeptOtherwiseDrawnInRange) {
    ConvertOptions options = Options(60);
    // The zero matters: it lies outside the 25 to 70 range drawn for x, so a given 0 must not be
    // mistaken for an angle left unset.
    options.angles = glm::vec3(0.0f, 33.5f, -10.0f);
    options.depth = 0.3f;
    const RasterImage image = DiscWithSquare();
    const engine::PictureModel model = PictureConverter(image, options).Convert();
    EXPECT_EQ(model.angleX, 0.0f);
    EXPECT_EQ(model.angleY, 33.5f);
    EXPECT_EQ(model.angleZ, -10.0f);
    EXPECT_EQ(model.frontToBackSpace, 0.3f);
    EXPECT_EQ(model.name, "test");

    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        const glm::vec3 a = PictureConverter::RandomAngles(seed);
        // The sign is free but the size is not: a tilt of -40 passes and one of 10 fails. The z
        // angle may take any value in a full turn.
        EXPECT_GE(std::abs(a.x), 25.0f);
        EXPECT_LE(std::abs(a.x), 70.0f);
        EXPECT_GE(std::abs(a.y), 25.0f);
        EXPECT_LE(std::abs(a.y), 70.0f);
        EXPECT_GE(a.z, -180.0f);
        EXPECT_LE(a.z, 180.0f);
    }
}

TEST(PictureConverterTest, FullyTransparentPictureGivesNoTriangles) {
    // With no opaque pixel there are no bounds to scale or centre by, so the result must be an
    // empty model whatever the budget.
    const RasterImage clear(64, 64, kClear);
    PictureConverter converter(clear, Options(100));
    EXPECT_TRUE(converter.Convert().triangles.empty());
    EXPECT_EQ(converter.Report().triangles, 0);
}

}  // namespace
