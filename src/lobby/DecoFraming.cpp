#include "src/lobby/DecoFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/lobby/LandController.h"
#include "src/lobby/PrinceController.h"
#include "src/lobby/SceneChangeBirdController.h"

SHARDLANDS_REGISTER_COMPONENT(DecoClearSight)

namespace {

constexpr float kEyeRoom = 0.35f;      // the camera keeps this far out of every mesh's box
constexpr float kBubbleEdge = 16.0f;   // canvas units between the bubble and the screen's edge
constexpr float kTurnStep = 10.0f;     // degrees between the directions tried
constexpr int kTurns = 4;              // up to 40 degrees either way: a standing picture seen from further round looks thin
constexpr int kTilts = 4;              // the close-up's pitch, then 8, 16 and 24 degrees steeper
constexpr float kTiltStep = 8.0f;
constexpr float kSwayReach = 8.0f;     // the ground sways between -8 and 8 degrees
constexpr int kSwaySteps = 8;          // looked at every 2 degrees of it

// Walks up the parents starting with the object itself, so an object counts as under itself.
bool Under(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// Rectangles are (x0, y0, x1, y1). The comparisons are strict, so two that only share an edge do
// not overlap.
bool Overlap(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

// Moller-Trumbore, both faces, for the segment's t in [0, 1].
bool SegmentHitsTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) {
    const glm::vec3 d = b - a, e1 = p1 - p0, e2 = p2 - p0, pv = glm::cross(d, e2);
    const float det = glm::dot(e1, pv);
    // A determinant near zero means the segment runs parallel to the triangle or the triangle has
    // no area; leaving here also keeps the division below finite.
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const glm::vec3 tv = a - p0;
    const float u = glm::dot(tv, pv) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const glm::vec3 qv = glm::cross(tv, e1);
    const float w = glm::dot(d, qv) * inv;
    if (w < 0.0f || u + w > 1.0f) return false;
    // d is not normalised, so t is a fraction of the segment: 0 at a, 1 at b. A triangle beyond
    // the target point therefore hides nothing.
    const float t = glm::dot(e2, qv) * inv;
    return t >= 0.0f && t <= 1.0f;
}

// Something that may stand in the way, read at one turn of the ground: its box and, for a mesh,
// where it stood then (its triangles are put there when a line first reaches its box).
struct Obstacle {
    engine::Bounds box;
    const engine::MeshRenderer* renderer = nullptr;   // null: a box of its own (the bird at its perch)
    glm::mat4 toWorld{1.0f};
    // Filled on first need inside the const Hits and then reused, so many lines against one
    // obstacle transform its vertices once.
    mutable std::vector<glm::vec3> triangles;          // three corners each, world space
    mutable bool placed = false;

    Obstacle(const engine::Bounds& b, const engine::MeshRenderer* r) : box(b), renderer(r) {
        // The matrix is copied now because the ground is turned on after this; reading it later
        // would put the triangles at another turn than the box.
        if (r) toWorld = r->transform().localToWorldMatrix();
    }
    bool Hits(const glm::vec3& a, const glm::vec3& b) const {
        if (!DecoFraming::SegmentHitsBox(a, b, box)) return false;
        if (!renderer) return true;
        if (!placed) {
            // Set before the mesh is looked up, so a renderer without a mesh is not asked again on
            // the next line.
            placed = true;
            if (const engine::Mesh* mesh = renderer->mesh()) {
                const std::vector<glm::vec3>& v = mesh->vertices();
                // The triangles of all sub-meshes go into one list. An index past the vertices
                // still adds a corner (the origin), which keeps the later groups of three aligned.
                for (int sub = 0; sub < mesh->subMeshCount(); ++sub)
                    for (std::uint32_t i : mesh->GetIndices(sub))
                        triangles.push_back(i < v.size() ? glm::vec3(toWorld * glm::vec4(v[i], 1.0f)) : glm::vec3(0.0f));
            }
        }
        // Steps a triangle at a time; one or two corners left over at the end are ignored.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            if (SegmentHitsTriangle(a, b, triangles[i], triangles[i + 1], triangles[i + 2])) return true;
        return false;
    }
};

}  // namespace

bool DecoFraming::Bounds(const engine::Object& target, glm::vec3& centre, glm::vec3& extents) {
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (auto* r : const_cast<engine::Object&>(target).GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Bounds b = r->bounds();
        // An empty box has a position but no size; joining it would stretch the result to a point
        // where nothing is drawn.
        if (b.extents == glm::vec3(0.0f)) continue;
        const glm::vec3 bLo = b.center - b.extents, bHi = b.center + b.extents;
        // The first box replaces the zero start values, otherwise the world's origin would become
        // part of every result.
        lo = any ? glm::min(lo, bLo) : bLo;
        hi = any ? glm::max(hi, bHi) : bHi;
        any = true;
    }
    // The outputs are written only on success; on false the caller's values stay as they were.
    if (!any) return false;
    centre = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
    return true;
}

glm::vec3 DecoFraming::Position(const glm::vec3& centre, const glm::vec3& extents, const glm::vec3& forward, const glm::vec3& up,
                                float fieldOfView, float aspect, float minDistance) {
    constexpr float kMargin = 1.35f;       // the object fills about three quarters of the width
    constexpr float kRaise = 0.18f;        // the object's centre sits 18% of the height above the middle
    // Half the box's diagonal: the radius of a sphere that holds the box however it is turned to
    // the camera.
    const float radius = glm::length(extents);
    const float halfV = glm::radians(fieldOfView) * 0.5f;
    // The horizontal half angle follows from the vertical one through the aspect. With 42 degrees
    // and 0.5625 it is about 12.2 against 21, so on an upright screen the width decides the
    // distance.
    const float halfH = std::atan(std::tan(halfV) * aspect);
    const float halfAngle = std::min(halfV, halfH);
    // The sine, not the tangent, because the view's edge must touch a sphere rather than a flat
    // disc. A radius of 1 at 12.2 degrees gives 1.35 / 0.211, about 6.4 units.
    const float distance = std::max(minDistance, radius * kMargin / std::sin(halfAngle));
    const glm::vec3 f = glm::normalize(forward);
    const float screenHeight = 2.0f * distance * std::tan(halfV);
    // Lowering the eye without turning it lifts the object in the picture. At distance 6.4 and 42
    // degrees the view is about 4.9 high, so the eye drops about 0.88.
    return centre - f * distance - glm::normalize(up) * (kRaise * screenHeight);
}

std::vector<glm::vec3> DecoFraming::SightPoints(const engine::Bounds& box, float floor, bool dense) {
    glm::vec3 lo = box.min(), hi = box.max();
    // The floor is capped at the box's top, so a flat thing lying below it shrinks to its top face
    // instead of turning inside out: with a top of 0.1 and a floor of 0.15 the bottom becomes 0.1.
    lo.y = std::min(std::max(lo.y, floor), hi.y);
    std::vector<glm::vec3> points;
    // The index is read as three base-5 digits, each a quarter step along one axis: 0 is the
    // lowest corner, 62 is (2, 2, 2), the centre, and 124 the highest corner.
    if (dense) {
        // A grid of five a side, corners and centre among them.
        for (int i = 0; i < 125; ++i) points.push_back(glm::mix(lo, hi, glm::vec3(i % 5, (i / 5) % 5, i / 25) * 0.25f));
        return points;
    }
    // Bits 0, 1 and 2 choose the high side in x, y and z; corner 5 is high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner)
        points.emplace_back((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    points.push_back((lo + hi) * 0.5f);
    return points;
}

bool DecoFraming::SegmentHitsBox(const glm::vec3& a, const glm::vec3& b, const engine::Bounds& box) {
    const glm::vec3 lo = box.min(), hi = box.max(), d = b - a;
    // The part of the segment still inside all the axes looked at so far. Each axis narrows it;
    // starting from 0 to 1 keeps hits beyond either end out.
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Without movement along this axis there is nothing to divide by: the segment is either
        // between the two faces for its whole length or misses the box.
        if (std::fabs(d[i]) < 1e-9f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float near = (lo[i] - a[i]) / d[i], far = (hi[i] - a[i]) / d[i];
        // A segment running towards lower values meets the high face first. From 0 to 10 through a
        // box from 2 to 4 the span is 0.2 to 0.4; the other way round it is 0.6 to 0.8.
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        // Equality passes, so a segment that just touches the box counts as a hit, as does one
        // that starts inside it.
        if (t0 > t1) return false;
    }
    return true;
}

bool DecoFraming::SightBox(const engine::Object& target, engine::Bounds& box) {
    // An own mesh with an empty box does not count; the search then falls through to the box of
    // the whole tree.
    if (const auto* own = target.GetComponent<engine::MeshRenderer>(); own && own->mesh()) {
        box = own->bounds();
        if (box.extents != glm::vec3(0.0f)) return true;
    }
    glm::vec3 c, e;
    if (!Bounds(target, c, e)) return false;
    box = {c, e};
    return true;
}

bool DecoFraming::SegmentHitsMesh(const glm::vec3& a, const glm::vec3& b, const engine::MeshRenderer& renderer) {
    // The obstacle lives for this call only, so its triangles are placed again whenever a segment
    // reaches the box. ChooseFor keeps its obstacles instead, to share that work among many lines.
    return Obstacle(renderer.bounds(), &renderer).Hits(a, b);
}

bool DecoFraming::HeadBox(const engine::Object& speaker, engine::Bounds& head) {
    const engine::Object* found = nullptr;
    const_cast<engine::Object&>(speaker).ForEachInTree([&](engine::Object& o) {
        // The first active match in the walk wins; the flag check makes later ones with the same
        // name irrelevant.
        if (!found && o.name() == "Head" && o.activeInHierarchy()) found = &o;
    });
    glm::vec3 c, e;
    if (found && Bounds(*found, c, e)) {
        head = {c, e};
        return true;
    }
    if (!Bounds(speaker, c, e)) return false;
    // From half the upper half-height to the top: a speaker from 0 to 2 has centre 1 and half-size
    // 1, so her head is taken as 1.5 to 2, at full width and depth.
    head = engine::Bounds::FromMinMax(glm::vec3(c.x - e.x, c.y + 0.5f * e.y, c.z - e.z), c + e);
    return true;
}

bool DecoFraming::ScreenRect(const glm::mat4& viewProjection, const glm::vec2& canvas, const engine::Bounds& box, glm::vec4& rect) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const glm::vec4 clip = viewProjection * glm::vec4(box.center + sign * box.extents, 1.0f);
        // Behind the camera w is negative and the division would mirror the point to the wrong
        // side, so one such corner voids the whole rectangle and leaves rect untouched.
        if (clip.w <= 1e-4f) return false;
        // After the division the screen runs from -1 to 1, so half the canvas scales it: 0.5
        // across 1080 units lies 270 right of the middle.
        const glm::vec2 p(clip.x / clip.w * canvas.x * 0.5f, clip.y / clip.w * canvas.y * 0.5f);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    rect = {lo.x, lo.y, hi.x, hi.y};
    return true;
}

glm::vec2 DecoFraming::BubblePlace(const glm::vec4& headRect, const glm::vec2& canvas, const glm::vec2& bubbleSize, const glm::vec4* avoid,
                                   glm::vec4* bubbleRect, float* tail) {
    const glm::vec2 half = canvas * 0.5f;
    // Held at zero for a bubble wider than the screen, which then sits centred. For a canvas of
    // 1080 and a bubble of 180 the middle may go 434 either way.
    const float maxX = std::max(0.0f, half.x - bubbleSize.x * 0.5f - kBubbleEdge);
    const float lowest = -half.y + kBubbleEdge + kBubbleTail;
    // Never below the lowest place, because std::clamp needs its bounds in order even when the
    // bubble is too tall for the canvas.
    const float highest = std::max(lowest, half.y - bubbleSize.y - kBubbleEdge);
    // Takes the bubble's bottom middle, pushes it onto the screen and writes the rectangle covered
    // there, with the tail added below.
    auto place = [&](glm::vec2 at, glm::vec4& rect) {
        at.x = std::clamp(at.x, -maxX, maxX);
        at.y = std::clamp(at.y, lowest, highest);
        rect = {at.x - bubbleSize.x * 0.5f, at.y - kBubbleTail, at.x + bubbleSize.x * 0.5f, at.y + bubbleSize.y};
        return at;
    };
    const float middle = (headRect.x + headRect.z) * 0.5f;
    const glm::vec2 above(middle, headRect.w + kBubbleTail + kBubbleGap);
    glm::vec4 rect;
    glm::vec2 at = place(above, rect);
    if (avoid && Overlap(rect, *avoid)) {
        // Above and to the side away from the decoration, then the other; then beside the head,
        // level with its top.
        const float away = (avoid->x + avoid->z) * 0.5f < middle ? 1.0f : -1.0f;
        // The away side comes first in each pair. A decoration whose middle is left of the head's
        // gives away = 1, so the bubble is tried to the right.
        const glm::vec2 tries[] = {{middle + away * (bubbleSize.x * 0.5f + kBubbleGap), above.y},
                                   {middle - away * (bubbleSize.x * 0.5f + kBubbleGap), above.y},
                                   {away > 0.0f ? headRect.z + kBubbleGap + bubbleSize.x * 0.5f : headRect.x - kBubbleGap - bubbleSize.x * 0.5f,
                                    headRect.w + kBubbleGap},
                                   {away > 0.0f ? headRect.x - kBubbleGap - bubbleSize.x * 0.5f : headRect.z + kBubbleGap + bubbleSize.x * 0.5f,
                                    headRect.w + kBubbleGap}};
        for (const glm::vec2& t : tries) {
            glm::vec4 r;
            const glm::vec2 a = place(t, r);
            // The head is checked too, because pushing a place back onto the screen can slide it
            // over the head. If no try is clear, the first place above the head stays.
            if (!Overlap(r, *avoid) && !Overlap(r, headRect)) {
                at = a;
                rect = r;
                break;
            }
        }
    }
    if (bubbleRect) *bubbleRect = rect;
    // The tail hangs under the bubble as near the head's middle as the bubble's round corners let it.
    const float reach = std::max(0.0f, bubbleSize.x * 0.5f - kBubbleCorner);
    // A bubble of 180 lets the tail move 46 either way. With the head's middle at 500 and the
    // bubble held at 434, the wanted 66 becomes 46.
    if (tail) *tail = std::clamp(middle - at.x, -reach, reach);
    return at;
}

DecoFraming::Subject DecoFraming::ForStage(LandController& land, const std::string& decoName, bool lastOfLand, bool withPerch) {
    Subject subject;
    subject.deco = land.FindDeco(decoName);
    subject.speaker = land.princeController ? &land.princeController->gameObject() : nullptr;
    subject.withSpeaker = subject.speaker != nullptr;
    subject.speakerOptional = !lastOfLand;
    // A perch that cannot be found leaves the extra box out rather than failing the whole subject.
    subject.hasExtra = withPerch && PerchBox(land, subject.extra);
    return subject;
}

bool DecoFraming::PerchBox(LandController& land, engine::Bounds& box) {
    PrinceController* prince = land.princeController.get();
    SceneChangeBirdController* bird = land.sceneChangeBirdController.get();
    if (!prince || !bird) return false;
    const glm::vec3 perch = SceneChangeBirdController::Perch(prince->transform().position());
    glm::vec3 c, e;
    // The bird's present box is moved by the step from where it is to its perch, keeping its size.
    // Without a mesh, a cube of two units around the perch stands in.
    if (Bounds(bird->gameObject(), c, e)) box = {c + perch - bird->transform().position(), e};
    else box = {perch, glm::vec3(1.0f)};
    return true;
}

DecoFraming::Lens DecoFraming::CloseUpLens(const engine::Transform& closeUp, const engine::Camera& camera) {
    Lens lens;
    lens.position = closeUp.position();
    lens.euler = closeUp.eulerAngles();
    lens.fieldOfView = camera.fieldOfView;
    lens.aspect = camera.aspect();
    // The distance is measured from the origin: a close-up at (0, 6, 8) is 10 away, so the eye
    // keeps at least 6 from the framed box's middle.
    lens.minDistance = 0.6f * glm::length(closeUp.position());
    return lens;
}

DecoFraming::Shot DecoFraming::Choose(LandController& land, const Subject& subject, const Lens& lens) {
    Shot shot = ChooseFor(land, subject, lens);
    // Only an optional speaker may be dropped; otherwise the best shot stands, even with blocked
    // lines.
    if ((shot.blockedLines > 0 || !shot.bubbleClear) && subject.withSpeaker && subject.speakerOptional) {
        // No clear shot with her in it: the decoration on its own, when that one is clear.
        Subject alone = subject;
        // The speaker pointer stays set, so her head and bubble are still judged; she just no
        // longer widens the frame or receives sight lines.
        alone.withSpeaker = false;
        const Shot other = ChooseFor(land, alone, lens);
        // valid must be asked as well, since an unfilled Shot also reports no blocked lines and a
        // clear bubble.
        if (other.valid && other.blockedLines == 0 && other.bubbleClear) return other;
    }
    return shot;
}

DecoFraming::Shot DecoFraming::ChooseFor(LandController& land, const Subject& subject, const Lens& lens) {
    Shot best;
    if (!subject.deco) return best;
    const engine::Object* bird = land.sceneChangeBirdController ? &land.sceneChangeBirdController->gameObject() : nullptr;

    // The ground keeps swaying while the presentation lasts: the shot must hold at every turn of
    // it. The land is looked at turned to each (and put back as it was).
    engine::Object* ground = land.ground.get();
    const glm::quat groundNow = ground ? ground->transform().rotation() : glm::quat(1, 0, 0, 0);
    const float yaw = ground ? engine::DeltaAngle(0.0f, ground->transform().eulerAngles().y) : 0.0f;
    std::vector<float> sway{yaw};
    if (ground) {
        const float lo = std::min(yaw, -kSwayReach), hi = std::max(yaw, kSwayReach);
        for (int k = 0; k <= kSwaySteps; ++k) sway.push_back(lo + (hi - lo) * static_cast<float>(k) / static_cast<float>(kSwaySteps));
    }
    auto turnGround = [&](float degrees) {
        if (ground) ground->transform().SetRotation(engine::QuatFromEuler({0.0f, degrees, 0.0f}) * glm::inverse(engine::QuatFromEuler({0.0f, yaw, 0.0f})) * groundNow);
    };

    // What the camera must show whole at each turn, and what the sight lines go to there.
    struct Target {
        std::vector<glm::vec3> points;
        const engine::Object* object;
    };
    struct Turn {
        std::vector<Target> targets;
        std::vector<Obstacle> obstacles;   // renderers read at this turn
        std::vector<unsigned> partOf;      // per obstacle: a bit for each target it is part of
        engine::Bounds decoBox;
        bool hasHead = false;
        engine::Bounds head;
    };
    std::vector<Turn> turns;
    bool whole = false;
    engine::Bounds framed;
    for (float at : sway) {
        turnGround(at);
        Turn t;
        glm::vec3 c, e;
        if (!Bounds(*subject.deco, c, e)) break;
        t.decoBox = {c, e};
        engine::Bounds sight;
        if (!SightBox(*subject.deco, sight)) sight = t.decoBox;
        engine::Bounds box = t.decoBox;
        t.targets.push_back({SightPoints(sight, subject.deco->transform().position().y + kFloorLift), subject.deco});
        if (subject.speaker && subject.withSpeaker && Bounds(*subject.speaker, c, e)) {
            box.Encapsulate(engine::Bounds{c, e});
            t.targets.push_back({SightPoints({c, e}, subject.speaker->transform().position().y + kFloorLift), subject.speaker});
        }
        if (subject.hasExtra) box.Encapsulate(subject.extra);
        if (whole) framed.Encapsulate(box);
        else framed = box;
        whole = true;
        t.hasHead = subject.speaker && HeadBox(*subject.speaker, t.head);
        // Everything else of the land that could stand in the way; the bird counts where it will perch.
        for (auto* r : land.gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
            if (!r->enabled() || (bird && Under(r->gameObject(), *bird))) continue;
            const engine::Bounds b = r->bounds();
            if (b.extents != glm::vec3(0.0f)) t.obstacles.emplace_back(b, r);
        }
        // The new decoration before it rises: it will stand in front of what is behind it.
        if (!subject.deco->activeInHierarchy())
            for (auto* r : subject.deco->GetComponentsInChildren<engine::MeshRenderer>(true))
                if (const engine::Bounds b = r->bounds(); b.extents != glm::vec3(0.0f)) t.obstacles.emplace_back(b, r);
        if (subject.hasExtra) t.obstacles.emplace_back(subject.extra, nullptr);
        // A target's own meshes never hide it: worked out once here, not for every line.
        for (const Obstacle& o : t.obstacles) {
            unsigned bits = 0;
            for (size_t k = 0; k < t.targets.size(); ++k)
                if (o.renderer && Under(o.renderer->gameObject(), *t.targets[k].object)) bits |= 1u << k;
            t.partOf.push_back(bits);
        }
        turns.push_back(std::move(t));
    }
    if (ground) ground->transform().SetRotation(groundNow);
    if (!whole || turns.size() != sway.size()) return best;

    const glm::vec2 canvas(1080.0f, 1080.0f / std::max(0.1f, lens.aspect));
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), lens.aspect, 0.3f, 1000.0f);

    // Turned about the subject first, nearest the close-up's own direction; then looking down a
    // little more steeply, over what stands in front.
    struct Way {
        float turn, tilt;
    };
    std::vector<Way> ways;
    for (int tilt = 0; tilt < kTilts; ++tilt)
        for (int i = 0; i <= 2 * kTurns; ++i)
            ways.push_back({(i == 0) ? 0.0f : kTurnStep * static_cast<float>((i + 1) / 2) * ((i % 2) ? 1.0f : -1.0f),
                            kTiltStep * static_cast<float>(tilt)});
    // A degree steeper changes the look about as much as 2.5 degrees turned.
    std::stable_sort(ways.begin(), ways.end(),
                     [](const Way& a, const Way& b) { return std::fabs(a.turn) + 2.5f * a.tilt < std::fabs(b.turn) + 2.5f * b.tilt; });
    int bestScore = 0;
    struct NearObstacle {
        const Obstacle* obstacle;
        unsigned partOf;
    };
    std::vector<NearObstacle> near;
    for (const Way& way : ways) {
        const glm::vec3 euler = lens.euler + glm::vec3(way.tilt, way.turn, 0.0f);
        const glm::quat rot = engine::QuatFromEuler(euler);
        const glm::vec3 eye =
            Position(framed.center, framed.extents, rot * glm::vec3(0, 0, 1), rot * glm::vec3(0, 1, 0), lens.fieldOfView, lens.aspect, lens.minDistance);
        const glm::mat4 vp = projection * glm::inverse(glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(rot));
        int blocked = 0;
        bool bubbleClear = true;
        for (const Turn& t : turns) {
            for (const Obstacle& o : t.obstacles) {
                engine::Bounds room = o.box;
                room.extents += glm::vec3(kEyeRoom);
                if (room.Contains(eye)) blocked += 100;
            }
            // Only what lies near the lines can cross them.
            glm::vec3 lo = eye, hi = eye;
            for (const Target& target : t.targets)
                for (const glm::vec3& p : target.points) {
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
            near.clear();
            for (size_t k = 0; k < t.obstacles.size(); ++k) {
                const Obstacle& o = t.obstacles[k];
                if (glm::all(glm::lessThanEqual(o.box.min(), hi)) && glm::all(glm::greaterThanEqual(o.box.max(), lo)))
                    near.push_back({&o, t.partOf[k]});
            }
            for (size_t k = 0; k < t.targets.size(); ++k)
                for (const glm::vec3& p : t.targets[k].points)
                    for (const NearObstacle& o : near)
                        if (!(o.partOf & (1u << k)) && o.obstacle->Hits(eye, p)) {
                            ++blocked;
                            break;
                        }
            // This way can no longer do better than the best one found.
            if (best.valid && blocked >= bestScore) break;
            if (!t.hasHead) continue;
            glm::vec4 headRect, decoRect, bubbleRect;
            if (!ScreenRect(vp, canvas, t.head, headRect) || !ScreenRect(vp, canvas, t.decoBox, decoRect)) {
                bubbleClear = false;
                continue;
            }
            BubblePlace(headRect, canvas, subject.bubbleSize, &decoRect, &bubbleRect);
            if (Overlap(bubbleRect, headRect) || Overlap(bubbleRect, decoRect)) bubbleClear = false;
        }
        const int score = blocked + (bubbleClear ? 0 : 50);
        if (!best.valid || score < bestScore) {
            best = {eye, euler, way.turn, blocked, bubbleClear, true};
            bestScore = score;
        }
        if (score == 0) break;
    }
    return best;
}

// ---- keeping the view clear ----------------------------------------------------------------------

void DecoClearSight::Keep(std::vector<engine::Object*> targets) {
    // Meshes already faded are not touched here; the next Look judges them against the new list.
    m_Targets.clear();
    for (engine::Object* t : targets)
        if (t) m_Targets.emplace_back(t);
}

void DecoClearSight::Stop() {
    m_Targets.clear();
    // The own materials go back before the map that holds them is cleared; a renderer that is gone
    // gives null and is passed over.
    for (auto& [key, f] : m_Faded)
        if (engine::MeshRenderer* r = f.renderer.get()) r->SetSharedMaterial(f.own);
    m_Faded.clear();
}

void DecoClearSight::OnDestroy() { Stop(); }

bool DecoClearSight::IsFaded(const engine::MeshRenderer& renderer) const {
    auto it = m_Faded.find(&renderer);
    // A mesh fading back in still has an entry but no longer counts.
    return it != m_Faded.end() && it->second.inTheWay;
}

int DecoClearSight::fadedCount() const {
    int n = 0;
    for (const auto& [key, f] : m_Faded) n += f.inTheWay ? 1 : 0;
    return n;
}

void DecoClearSight::LateUpdate() {
    // Look sets the marks that Fade acts on, so it has to run first in each frame.
    Look();
    Fade(engine::Engine::Current().time().deltaTime);
}

// The whole thing a mesh belongs to (a tree with its crowns, a walker from hat to shoes, a
// decoration): the part of the land right under its ground, or a decoration.
const engine::Object* DecoClearSight::ThingOf(const engine::Object& part) const {
    const LandController* land = gameObject().GetComponent<LandController>();
    const engine::Object* ground = land ? land->ground.get() : nullptr;
    const engine::Object* o = &part;
    // Climbs until the parent is the ground or this component's object, or there is none.
    // Decorations are checked on the way, so one nested deeper is returned itself and not the
    // group around it.
    while (o->parent() && o->parent() != ground && o->parent() != &gameObject()) {
        if (land)
            for (const auto& d : land->gameDecos)
                if (d.get() == o) return o;
        o = o->parent();
    }
    return o;
}

void DecoClearSight::Look() {
    engine::Camera* cam = engine::Camera::main();
    std::vector<std::pair<const engine::Object*, std::vector<glm::vec3>>> lines;
    for (auto& ref : m_Targets)
        if (engine::Object* t = ref.get(); t && t->activeInHierarchy()) {
            engine::Bounds box;
            if (DecoFraming::SightBox(*t, box)) lines.emplace_back(t, DecoFraming::SightPoints(box, t->transform().position().y + DecoFraming::kFloorLift, true));
        }
    // The marks are cleared before the early returns, so with no camera or no target left the
    // faded meshes come back by themselves.
    for (auto& [key, f] : m_Faded) f.inTheWay = false;
    if (!cam || lines.empty()) return;
    const glm::vec3 eye = cam->transform().position();
    auto isTarget = [&](const engine::MeshRenderer& r) {
        for (auto& [t, points] : lines)
            if (Under(r.gameObject(), *t)) return true;
        return false;
    };
    // What crosses a line of sight; then all of each thing it is part of fades with it.
    const std::vector<engine::MeshRenderer*> all = gameObject().GetComponentsInChildren<engine::MeshRenderer>(false);
    std::vector<const engine::Object*> things;
    for (engine::MeshRenderer* r : all) {
        if (!r->enabled() || isTarget(*r) || r->bounds().extents == glm::vec3(0.0f)) continue;
        bool inTheWay = false;
        for (auto& [t, points] : lines) {
            for (const glm::vec3& p : points)
                if (DecoFraming::SegmentHitsMesh(eye, p, *r)) {
                    inTheWay = true;
                    break;
                }
            if (inTheWay) break;
        }
        // The same thing may be listed several times, once for each of its meshes in the way; the
        // second pass only asks whether a mesh is under one of them.
        if (inTheWay) things.push_back(ThingOf(r->gameObject()));
    }
    if (things.empty()) return;
    for (engine::MeshRenderer* r : all) {
        if (!r->enabled() || isTarget(*r)) continue;
        bool part = false;
        for (const engine::Object* thing : things) part = part || Under(r->gameObject(), *thing);
        if (!part) continue;
        auto it = m_Faded.find(r);
        // An entry left from an earlier frame is reused with its alpha. Reading the material again
        // would take the see-through copy for the own one.
        if (it == m_Faded.end()) {
            const std::shared_ptr<engine::Material>& own = r->sharedMaterial();
            if (!own) continue;
            Faded f;
            f.renderer = engine::Ref<engine::MeshRenderer>(r);
            f.own = own;
            // The fade works on a copy, because other renderers may share the own material and
            // would fade along.
            f.see = own->Clone();
            it = m_Faded.emplace(r, std::move(f)).first;
            r->SetSharedMaterial(it->second.see);
        }
        it->second.inTheWay = true;
    }
}

void DecoClearSight::Fade(float seconds) {
    // Fade out what is in the way, back in what has passed; give back the own material at full.
    const float step = (1.0f - kFadedAlpha) * seconds / kFadeSeconds;
    for (auto it = m_Faded.begin(); it != m_Faded.end();) {
        Faded& f = it->second;
        engine::MeshRenderer* r = f.renderer.get();
        f.alpha = f.inTheWay ? std::max(kFadedAlpha, f.alpha - step) : std::min(1.0f, f.alpha + step);
        // An entry ends when its renderer is gone or when it is fully back and out of the way.
        if (!r || (!f.inTheWay && f.alpha >= 1.0f)) {
            if (r) r->SetSharedMaterial(f.own);
            // erase returns the next entry, so the loop must not advance again here.
            it = m_Faded.erase(it);
            continue;
        }
        // Worked out from the own colour each time, so the fade does not build up over frames. A
        // material with alpha 0.5 goes down to 0.1.
        glm::vec4 tint = f.own->color();
        tint.a *= f.alpha;
        f.see->SetColorTint(tint);
        ++it;
    }
}
