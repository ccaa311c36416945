// The triangulation: empty circumcircles, the whole hull covered once, repeated points ignored.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "tools/picture/Delaunay.h"

using picture::Delaunay;

namespace {

// Twice the signed area of triangle o, a, b: positive when it turns counter-clockwise with y up,
// zero when the points lie in line.
double Cross(glm::dvec2 o, glm::dvec2 a, glm::dvec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Monotone chain over a sorted copy of the points, which must not be empty because p.size() - 1
// would wrap.
double HullArea(std::vector<glm::dvec2> p) {
    std::sort(p.begin(), p.end(), [](glm::dvec2 a, glm::dvec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<glm::dvec2> hull(2 * p.size());
    std::size_t k = 0;
    // Lower chain, left to right. The push sits in the loop header, so it runs after the inner
    // loop has popped points that turn clockwise or lie in line.
    for (std::size_t i = 0; i < p.size(); hull[k++] = p[i++])
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    // Upper chain, right to left. Starting t at k + 1 stops it popping the finished lower chain.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; hull[k++] = p[--i])
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
    // The upper chain ends by pushing the starting point again.
    hull.resize(k - 1);
    double area = 0;
    // Shoelace sum: the unit square gives 0 + 1 + 1 + 0 = 2, halved to 1.
    for (std::size_t i = 0; i < hull.size(); ++i) area += Cross(glm::dvec2(0), hull[i], hull[(i + 1) % hull.size()]);
    return area / 2;
}

std::vector<glm::dvec2> RandomPoints(unsigned seed, int count, double size) {
    std::mt19937 rng(seed);
    std::vector<glm::dvec2> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(static_cast<double>(rng() % 1000000) / 1000000.0 * size, static_cast<double>(rng() % 1000000) / 1000000.0 * size);
    return points;
}

TEST(DelaunayTest, NoPointInsideAnyCircumcircleAndHullCoveredOnce) {
    struct Case { unsigned seed; int count; double size; };
    for (const Case& c : {Case{1, 3, 10.0}, Case{2, 50, 1.0}, Case{3, 300, 512.0}, Case{4, 800, 100.0}}) {
        SCOPED_TRACE(c.seed);
        const std::vector<glm::dvec2> points = RandomPoints(c.seed, c.count, c.size);
        const std::vector<Delaunay::Triangle> triangles = Delaunay::Triangulate(points);
        ASSERT_FALSE(triangles.empty());

        double area = 0;
        for (const Delaunay::Triangle& t : triangles) {
            const glm::dvec2 a = points[t[0]], b = points[t[1]], cc = points[t[2]];
            // Also guards the division below, since d is twice this cross product.
            ASSERT_GT(Cross(a, b, cc), 0.0) << "counter-clockwise and not flat";
            area += Cross(a, b, cc) / 2;
            // The circumcircle, with a little room for rounding.
            const double d = 2 * (a.x * (b.y - cc.y) + b.x * (cc.y - a.y) + cc.x * (a.y - b.y));
            // For (0,0), (2,0), (0,2), d is 8 and the centre comes out at (1,1).
            const glm::dvec2 centre(((a.x * a.x + a.y * a.y) * (b.y - cc.y) + (b.x * b.x + b.y * b.y) * (cc.y - a.y) + (cc.x * cc.x + cc.y * cc.y) * (a.y - b.y)) / d,
                                    ((a.x * a.x + a.y * a.y) * (cc.x - b.x) + (b.x * b.x + b.y * b.y) * (a.x - cc.x) + (cc.x * cc.x + cc.y * cc.y) * (b.x - a.x)) / d);
            const double radius = std::hypot(a.x - centre.x, a.y - centre.y);
            for (std::size_t i = 0; i < points.size(); ++i) {
                if (static_cast<int>(i) == t[0] || static_cast<int>(i) == t[1] || static_cast<int>(i) == t[2]) continue;
                // The slack scales with the radius, so it suits both size 1 and size 512.
                EXPECT_GE(std::hypot(points[i].x - centre.x, points[i].y - centre.y), radius * (1 - 1e-9)) << "point " << i;
            }
        }
        // Triangles that overlap or leave holes would not add up to the hull's area.
        EXPECT_NEAR(area, HullArea(points), HullArea(points) * 1e-6);
    }
}

TEST(DelaunayTest, RepeatedPointIsIgnoredAndSquareSplitsInTwo) {
    Delaunay d(glm::dvec2(0), glm::dvec2(1));
    EXPECT_EQ(d.Insert({0, 0}), 0);
    EXPECT_EQ(d.Insert({1, 0}), 1);
    EXPECT_EQ(d.Insert({1, 1}), 2);
    // A repeat returns -1 and uses up no index, so the next new point gets 3.
    EXPECT_EQ(d.Insert({1, 0}), -1);
    EXPECT_EQ(d.Insert({0, 1}), 3);
    EXPECT_EQ(d.PointCount(), 4u);
    // All four corners share one circle, so either diagonal is valid and only the count is
    // checked.
    EXPECT_EQ(d.Triangles().size(), 2u);
}

TEST(DelaunayTest, InCircleIsStrict) {
    // The circle has centre (1,1) and radius sqrt(2), so (2,2) lies exactly on it.
    const glm::dvec2 a(0, 0), b(2, 0), c(0, 2);
    EXPECT_TRUE(Delaunay::InCircle(a, b, c, {1, 1}));
    EXPECT_FALSE(Delaunay::InCircle(a, b, c, {2, 2})) << "on the circle is not inside";
    EXPECT_FALSE(Delaunay::InCircle(a, b, c, {3, 3}));
}

}  // namespace
