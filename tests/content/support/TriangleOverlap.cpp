#include "content/support/TriangleOverlap.h"

#include <algorithm>
#include <cmath>

namespace landoverlap {
namespace {

struct Box {
    glm::vec3 lo{1e30f}, hi{-1e30f};
    void Add(glm::vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bool Touches(const Box& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z && o.lo.z <= hi.z;
    }
};

Box BoxOf(const Triangle& t) {
    Box b;
    for (const auto& p : t.p) b.Add(p);
    return b;
}

// Where the segment from a to b passes through the triangle (Moller-Trumbore), if it does.
std::optional<glm::vec3> SegmentThrough(glm::vec3 a, glm::vec3 b, const Triangle& t) {
    const glm::vec3 d = b - a;
    const glm::vec3 e1 = t.p[1] - t.p[0], e2 = t.p[2] - t.p[0];
    const glm::vec3 h = glm::cross(d, e2);
    const float det = glm::dot(e1, h);
    if (std::fabs(det) < 1e-9f) return std::nullopt;   // parallel to the triangle's plane
    const float f = 1.0f / det;
    const glm::vec3 s = a - t.p[0];
    const float u = f * glm::dot(s, h);
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = f * glm::dot(d, q);
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float k = f * glm::dot(e2, q);
    if (k < 0.0f || k > 1.0f) return std::nullopt;
    return a + d * k;
}

std::optional<glm::vec3> EdgesThrough(const Triangle& edges, const Triangle& t) {
    for (int i = 0; i < 3; ++i)
        if (auto at = SegmentThrough(edges.p[i], edges.p[(i + 1) % 3], t)) return at;
    return std::nullopt;
}

}  // namespace

std::optional<glm::vec3> Meet(const Piece& a, const Piece& b) {
    Box boxA, boxB;
    for (const auto& t : a.triangles) for (const auto& p : t.p) boxA.Add(p);
    for (const auto& t : b.triangles) for (const auto& p : t.p) boxB.Add(p);
    if (!boxA.Touches(boxB)) return std::nullopt;
    // Only the triangles of each inside the other's box can meet.
    std::vector<std::pair<const Triangle*, Box>> nearA, nearB;
    for (const auto& t : a.triangles)
        if (Box bt = BoxOf(t); bt.Touches(boxB)) nearA.emplace_back(&t, bt);
    for (const auto& t : b.triangles)
        if (Box bt = BoxOf(t); bt.Touches(boxA)) nearB.emplace_back(&t, bt);
    for (const auto& [ta, ba] : nearA)
        for (const auto& [tb, bb] : nearB) {
            if (!ba.Touches(bb)) continue;
            if (auto at = EdgesThrough(*ta, *tb)) return at;
            if (auto at = EdgesThrough(*tb, *ta)) return at;
        }
    return std::nullopt;
}

namespace {

// The part of a triangle between z = -depth and z = +depth (a convex polygon, maybe empty).
std::vector<glm::vec3> ClipToSlab(const Triangle& t, float depth) {
    std::vector<glm::vec3> poly(t.p.begin(), t.p.end());
    for (float side : {1.0f, -1.0f}) {
        // Keep side * z <= depth.
        std::vector<glm::vec3> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const glm::vec3 a = poly[i], b = poly[(i + 1) % poly.size()];
            const float da = side * a.z - depth, db = side * b.z - depth;
            if (da <= 0.0f) out.push_back(a);
            if ((da < 0.0f) != (db < 0.0f) && da != db) out.push_back(a + (b - a) * (da / (da - db)));
        }
        poly = std::move(out);
        if (poly.empty()) break;
    }
    return poly;
}

// Whether two convex polygons in the xy plane overlap (separating axes), touching counted.
bool Overlap2D(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    for (const auto* poly : {&a, &b}) {
        const size_t n = poly->size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            const glm::vec2 e = (*poly)[(i + 1) % n] - (*poly)[i];
            const glm::vec2 axis(-e.y, e.x);
            if (glm::dot(axis, axis) < 1e-12f) continue;
            float loA = 1e30f, hiA = -1e30f, loB = 1e30f, hiB = -1e30f;
            for (const auto& p : a) { const float d = glm::dot(axis, p); loA = std::min(loA, d); hiA = std::max(hiA, d); }
            for (const auto& p : b) { const float d = glm::dot(axis, p); loB = std::min(loB, d); hiB = std::max(hiB, d); }
            if (hiA < loB || hiB < loA) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<glm::vec3> InCutOut(const std::vector<Triangle>& cutOut, float depth, const Piece& other) {
    Box outline;
    for (const auto& t : cutOut) for (const auto& p : t.p) outline.Add({p.x, p.y, 0.0f});
    outline.lo.z = -depth;
    outline.hi.z = depth;
    for (const auto& t : other.triangles) {
        if (!BoxOf(t).Touches(outline)) continue;
        const std::vector<glm::vec3> part = ClipToSlab(t, depth);
        if (part.size() < 3) continue;
        std::vector<glm::vec2> flat;
        for (const auto& p : part) flat.emplace_back(p.x, p.y);
        for (const auto& c : cutOut) {
            const std::vector<glm::vec2> face{{c.p[0].x, c.p[0].y}, {c.p[1].x, c.p[1].y}, {c.p[2].x, c.p[2].y}};
            if (Overlap2D(face, flat)) return part.front();
        }
    }
    return std::nullopt;
}

bool LiesFlat(const Piece& piece, float height) {
    for (const auto& t : piece.triangles)
        for (const auto& p : t.p)
            if (p.y > height) return false;
    return true;
}

bool Hovers(const Piece& piece, float height) {
    for (const auto& t : piece.triangles)
        for (const auto& p : t.p)
            if (p.y < height) return false;
    return !piece.triangles.empty();
}

}  // namespace landoverlap
