#include "tools/picture/Delaunay.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/common.hpp>

namespace picture {
namespace {

double Cross(glm::dvec2 o, glm::dvec2 a, glm::dvec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

}  // namespace

Delaunay::Delaunay(glm::dvec2 low, glm::dvec2 high) {
    const glm::dvec2 centre = (low + high) * 0.5;
    const double size = std::max({high.x - low.x, high.y - low.y, 1.0});
    // A big triangle around the box. Its corners must be far away: a circle through two hull
    // points and a near corner bulges past the hull and would swallow hull triangles.
    const double r = size * 1.0e5;
    m_Helpers = {centre + glm::dvec2(-r * 0.866, -r * 0.5), centre + glm::dvec2(r * 0.866, -r * 0.5), centre + glm::dvec2(0.0, r)};
    m_Triangles.push_back({-1, -2, -3});
}

std::vector<Delaunay::Triangle> Delaunay::Triangulate(const std::vector<glm::dvec2>& points) {
    if (points.empty()) return {};
    glm::dvec2 low = points[0], high = points[0];
    for (const glm::dvec2& p : points) { low = glm::min(low, p); high = glm::max(high, p); }
    Delaunay d(low, high);
    for (const glm::dvec2& p : points) d.Insert(p);
    return d.Triangles();
}

glm::dvec2 Delaunay::Corner(int index) const { return index >= 0 ? m_Points[index] : m_Helpers[-index - 1]; }

bool Delaunay::InCircle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
    // Extended precision where the platform has it: the far helper corners make big terms.
    using Real = long double;
    const Real adx = Real(a.x) - d.x, ady = Real(a.y) - d.y;
    const Real bdx = Real(b.x) - d.x, bdy = Real(b.y) - d.y;
    const Real cdx = Real(c.x) - d.x, cdy = Real(c.y) - d.y;
    const Real det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) - (bdx * bdx + bdy * bdy) * (adx * cdy - cdx * ady) +
                       (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return det > 0.0;
}

int Delaunay::Insert(glm::dvec2 point) {
    for (const glm::dvec2& p : m_Points)
        if (std::abs(p.x - point.x) < 1e-9 && std::abs(p.y - point.y) < 1e-9) return -1;
    const int index = static_cast<int>(m_Points.size());
    m_Points.push_back(point);

    // The cavity: every triangle whose circumcircle holds the new point.
    std::vector<Triangle> kept;
    std::map<std::pair<int, int>, int> edges;   // directed edges of the removed triangles
    kept.reserve(m_Triangles.size() + 2);
    for (const Triangle& t : m_Triangles) {
        if (InCircle(Corner(t[0]), Corner(t[1]), Corner(t[2]), point)) {
            for (int e = 0; e < 3; ++e) edges[{t[e], t[(e + 1) % 3]}]++;
        } else {
            kept.push_back(t);
        }
    }
    // Its border: edges whose reverse was not removed too. Each, with the new point, is a new triangle.
    for (const auto& [edge, count] : edges) {
        if (edges.count({edge.second, edge.first})) continue;
        const Triangle t{edge.first, edge.second, index};
        if (Cross(Corner(t[0]), Corner(t[1]), Corner(t[2])) > 0.0) kept.push_back(t);
    }
    m_Triangles = std::move(kept);
    return index;
}

std::vector<Delaunay::Triangle> Delaunay::Triangles() const {
    std::vector<Triangle> out;
    for (const Triangle& t : m_Triangles)
        if (t[0] >= 0 && t[1] >= 0 && t[2] >= 0) out.push_back(t);
    return out;
}

}  // namespace picture
