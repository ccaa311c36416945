/*
 * Turns a few scene settings into a flat-shaded mesh and hangs it on the object. LoadFields only
 * stores the settings; Build picks the mesh source, either BuildMesh or PictureMesh, and fills the
 * filter and renderer. In BuildMesh every shape is made of triangles passed to Builder, which
 * bakes the light into the vertex colours, so the material needs no lighting. The solid shapes
 * stand on y = 0 and are centred on the vertical axis, so an object's position is the middle of
 * its base.
 */
#include "src/lobby/LandPrimitive.h"

#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/lobby/PictureMesh.h"

SHARDLANDS_REGISTER_COMPONENT(LandPrimitive)

namespace {
constexpr float kPi = 3.14159265f;

// Created on the first call and then shared by all primitives, so a change to it shows on each of
// them. The colours can still differ because they sit in the vertices.
std::shared_ptr<engine::Material> LandMaterial() {
    static std::shared_ptr<engine::Material> material = [] {
        auto m = engine::Material::Create("Velomar/UnlitVertexColor");
        m->SetName("LandFlat");
        return m;
    }();
    return material;
}

struct Builder {
    std::vector<glm::vec3> v;
    std::vector<glm::vec4> c;
    std::vector<std::uint32_t> i;
    // Each triangle gets three vertices of its own, as one shade per face needs corners that are
    // not shared with its neighbours.
    void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 d, glm::vec4 col) {
        glm::vec3 n = glm::cross(b - a, d - a);
        if (glm::length(n) > 1e-6f) n = glm::normalize(n);
        // Faces point away from the shape's middle line.
        const glm::vec3 mid = (a + b + d) / 3.0f;
        // The side is judged from the point 0.3 above the base: a bottom face with its middle at
        // the origin lies below that point, so its normal is turned down. The flip affects the
        // shade only; the indices keep the order they were given in.
        if (glm::dot(n, glm::vec3(mid.x, mid.y - 0.3f, mid.z)) < 0.0f) n = -n;
        const glm::vec4 shaded = LandPrimitive::Shade(col, n);
        for (const glm::vec3& p : {a, b, d}) {
            i.push_back(static_cast<std::uint32_t>(v.size()));
            v.push_back(p);
            c.push_back(shaded);
        }
    }
    // The corners must run around the edge in order, since the quad is split along the line from a
    // to d.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 d, glm::vec3 e, glm::vec4 col) {
        Tri(a, b, d, col);
        Tri(a, d, e, col);
    }
};

glm::vec4 Darker(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

// Expects a normal of unit length. The light then runs from 0.62 for faces turned away from the
// sun to 1 for those facing it; a face pointing straight up gets about 0.92. Alpha passes through
// unchanged.
glm::vec4 LandPrimitive::Shade(glm::vec4 color, glm::vec3 normal) {
    const glm::vec3 sun = glm::normalize(glm::vec3(-0.45f, 0.8f, -0.4f));
    const float light = 0.62f + 0.38f * std::max(0.0f, glm::dot(normal, sun));
    return {std::min(1.0f, color.r * light), std::min(1.0f, color.g * light), std::min(1.0f, color.b * light), color.a};
}

std::shared_ptr<engine::Mesh> LandPrimitive::BuildMesh(Shape shape, glm::vec3 size, int segments, glm::vec4 color, glm::vec4 sideColor) {
    Builder b;
    // Fewer than three segments would enclose no area, so a setting of 1 is built as 3.
    const int n = std::max(3, segments);
    // A negative red marks the side colour as not set; three quarters of the main colour is used
    // instead.
    const glm::vec4 side = sideColor.r < 0.0f ? Darker(color, 0.75f) : sideColor;
    switch (shape) {
        case Shape::Cylinder: {
            // The x of size is the radius, not the width, and z is not used. The underside is
            // darker again: with no side colour set it ends at 0.75 * 0.8 = 0.6 of the main
            // colour.
            const float r = size.x, h = size.y;
            for (int k = 0; k < n; ++k) {
                const float a0 = 2 * kPi * k / n, a1 = 2 * kPi * (k + 1) / n;
                const glm::vec3 p0(r * std::cos(a0), 0, r * std::sin(a0)), p1(r * std::cos(a1), 0, r * std::sin(a1));
                b.Tri({0, h, 0}, p0 + glm::vec3(0, h, 0), p1 + glm::vec3(0, h, 0), color);
                b.Quad(p0, p1, p1 + glm::vec3(0, h, 0), p0 + glm::vec3(0, h, 0), side);
                b.Tri({0, 0, 0}, p1, p0, Darker(side, 0.8f));
            }
            break;
        }
        case Shape::Cone: {
            const float r = size.x, h = size.y;
            for (int k = 0; k < n; ++k) {
                const float a0 = 2 * kPi * k / n, a1 = 2 * kPi * (k + 1) / n;
                const glm::vec3 p0(r * std::cos(a0), 0, r * std::sin(a0)), p1(r * std::cos(a1), 0, r * std::sin(a1));
                b.Tri({0, h, 0}, p0, p1, color);
                b.Tri({0, 0, 0}, p1, p0, Darker(color, 0.7f));
            }
            break;
        }
        case Shape::Box: {
            // Here x and z are full widths, unlike the radii of the round shapes, hence the
            // halving. Height is not halved because the box starts at its base.
            const glm::vec3 h = size * 0.5f;
            const float y0 = 0.0f, y1 = size.y;
            const glm::vec3 c[8] = {{-h.x, y0, -h.z}, {h.x, y0, -h.z}, {h.x, y0, h.z}, {-h.x, y0, h.z},
                                    {-h.x, y1, -h.z}, {h.x, y1, -h.z}, {h.x, y1, h.z}, {-h.x, y1, h.z}};
            b.Quad(c[4], c[5], c[6], c[7], color);
            b.Quad(c[0], c[1], c[5], c[4], color);
            b.Quad(c[1], c[2], c[6], c[5], color);
            b.Quad(c[2], c[3], c[7], c[6], color);
            b.Quad(c[3], c[0], c[4], c[7], color);
            b.Quad(c[0], c[3], c[2], c[1], Darker(color, 0.7f));
            break;
        }
        case Shape::Roof: {
            // The ridge runs along z at full height. The two slopes take the main colour and the
            // gable ends the side colour; there is no underside.
            const glm::vec3 h = size * 0.5f;
            const glm::vec3 l0(-h.x, 0, -h.z), r0(h.x, 0, -h.z), l1(-h.x, 0, h.z), r1(h.x, 0, h.z);
            const glm::vec3 t0(0, size.y, -h.z), t1(0, size.y, h.z);
            b.Quad(l0, t0, t1, l1, color);
            b.Quad(r0, t0, t1, r1, color);
            b.Tri(l0, r0, t0, side);
            b.Tri(l1, r1, t1, side);
            break;
        }
        case Shape::Ball: {
            // Half as many rings as segments, but at least 3: 12 segments give 6 rings, which
            // makes 120 triangles. In size, x and z are radii while y is the whole height.
            const int rings = std::max(3, n / 2);
            auto at = [&](int ring, int k) {
                const float th = kPi * ring / rings, ph = 2 * kPi * k / n;
                return glm::vec3(size.x * std::sin(th) * std::cos(ph), size.y * 0.5f * (1.0f - std::cos(th)) , size.z * std::sin(th) * std::sin(ph));
            };
            // Built from the bottom pole (y = 0) to the top (y = size.y).
            for (int ring = 0; ring < rings; ++ring)
                for (int k = 0; k < n; ++k) {
                    const glm::vec3 a = at(ring, k), bb = at(ring, k + 1), cc = at(ring + 1, k + 1), d = at(ring + 1, k);
                    // At the bottom pole a and bb fall on the same point, and at the top cc and d
                    // do, so one triangle is enough there; a quad would add one without area.
                    if (ring == 0) b.Tri(a, cc, d, color);
                    else if (ring == rings - 1) b.Tri(a, bb, d, color);
                    else b.Quad(a, bb, cc, d, color);
                }
            break;
        }
        case Shape::Picture: break;
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(b.v));
    mesh->SetColors(std::move(b.c));
    mesh->SetIndices(std::move(b.i));
    return mesh;
}

void LandPrimitive::Build() {
    std::shared_ptr<engine::Mesh> mesh;
    if (shape == Shape::Picture) mesh = PictureMesh::Build(picture, pictureHeight, true);
    else mesh = BuildMesh(shape, size, segments, color, sideColor);
    // Without a mesh the object keeps whatever filter and renderer it already has.
    if (!mesh) return;
    // Existing components are reused, so building again swaps the mesh and adds no second filter
    // or renderer.
    auto* filter = gameObject().GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(LandMaterial());
}

void LandPrimitive::LoadFields(const engine::SceneReader& reader) {
    const std::string s = reader.String("shape", "box");
    if (s == "cylinder") shape = Shape::Cylinder;
    else if (s == "cone") shape = Shape::Cone;
    else if (s == "box") shape = Shape::Box;
    else if (s == "roof") shape = Shape::Roof;
    else if (s == "ball") shape = Shape::Ball;
    else if (s == "picture") shape = Shape::Picture;
    else reader.Fail("unknown shape '" + s + "'");
    // Each present value is handed in as the fallback for its own field, so the defaults live in
    // the members alone.
    size = reader.Vec3("size", size);
    segments = reader.Int("segments", segments);
    color = reader.Vec4("color", color);
    sideColor = reader.Vec4("sideColor", sideColor);
    picture = reader.String("picture", picture);
    pictureHeight = reader.Float("pictureHeight", pictureHeight);
}
