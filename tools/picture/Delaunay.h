#pragma once
// A Delaunay triangulation of points in the plane, built by Bowyer-Watson insertion: each new
// point removes the triangles whose circumcircle holds it and fills the hole with a fan. The
// picture tool owns one per conversion and copies it to try an insertion and take it back. It
// keeps no colours or pixels, and it does not remove points: to drop one, triangulate again.
//
// Points are indexed in the order they were inserted. Three far-away helper corners enclose
// everything; triangles that touch them are not part of the result.
#include <array>
#include <vector>

#include <glm/vec2.hpp>

namespace picture {

class Delaunay {
public:
    using Triangle = std::array<int, 3>;   // point indices, counter-clockwise (x right, y up)

    // Starts an empty triangulation for points inside [low, high] (points outside still work
    // while they stay well inside the helper corners, which sit far beyond the box).
    Delaunay(glm::dvec2 low, glm::dvec2 high);
    static std::vector<Triangle> Triangulate(const std::vector<glm::dvec2>& points);   // all at once

    // Adds a point; returns its index, or -1 (and changes nothing) when it repeats a point.
    int Insert(glm::dvec2 point);
    std::vector<Triangle> Triangles() const;                    // the result, without helper corners
    const std::vector<glm::dvec2>& Points() const { return m_Points; }
    std::size_t PointCount() const { return m_Points.size(); }

    // True when d lies strictly inside the circumcircle of the counter-clockwise a, b, c.
    static bool InCircle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d);

private:
    glm::dvec2 Corner(int index) const;   // a point by index; -1..-3 are the helper corners

    std::vector<glm::dvec2> m_Points;
    std::array<glm::dvec2, 3> m_Helpers{};
    std::vector<Triangle> m_Triangles;    // including those that touch helper corners (index < 0)
};

}  // namespace picture
