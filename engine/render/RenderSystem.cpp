#include "engine/render/RenderSystem.h"

#include "engine/render/GlApi.h"
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/Gpu.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Fewer pieces than this in a row are baked with the rest; a kept run pays for its own draw.
constexpr std::size_t kMinRunPieces = 16;
// Bigger runs are drawn indexed (indices counting up): llvmpipe takes a big array draw apart at
// several times the cost of the same draw with indices, and a small one costs a little less as an array.
constexpr int kArrayDrawVertices = 4096;
// A run no camera drew is kept this many frames (a puzzle hidden for a moment comes back as it was).
constexpr std::uint64_t kRunKeepFrames = 30;

// Compares bytes, not values: 0.0 and -0.0 differ, which costs no more than a needless rewrite. T
// must have no padding, whose bytes could differ at random.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A plane of a view frustum: inside where dot(normal, p) + offset >= 0. The normal's absolute
// value is kept too, as every box tested against the plane needs it.
struct FrustumPlane {
    glm::vec3 normal;
    float offset;
    glm::vec3 absNormal;
};

// The six planes of a view frustum from its view-projection matrix.
std::array<FrustumPlane, 6> FrustumPlanes(const glm::mat4& m) {
    // glm indexes by column first, so m[c][r] over c gathers a row. A visible point has -w <= x <=
    // w in clip space, which is dot(row3 + row0, p) >= 0 and dot(row3 - row0, p) >= 0; y and z
    // work the same way.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const std::array<glm::vec4, 6> rows{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    std::array<FrustumPlane, 6> planes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const glm::vec3 n(rows[i]);
        // The planes are not brought to unit length: both sides of the test in OutsideFrustum
        // carry the same factor, so the comparison holds anyway.
        planes[i] = {n, rows[i].w, glm::abs(n)};
    }
    return planes;
}

// Errs towards drawing: a box near a frustum corner can miss the view and still be outside no
// single plane, which costs a draw but never loses a visible object.
bool OutsideFrustum(const std::array<FrustumPlane, 6>& planes, const Bounds& b) {
    for (const FrustumPlane& p : planes) {
        // How far the box sticks out along the normal. For normal (1, 0, 0), offset 1 and
        // half-width 0.5, a centre at x = -2 gives -1, below -0.5, so it is outside; at x = -1.2
        // it gives -0.2 and the box still straddles the plane.
        const float reach = glm::dot(b.extents, p.absNormal);
        if (glm::dot(p.normal, b.center) + p.offset < -reach) return true;
    }
    return false;
}

}  // namespace

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // After a context change the same numbers may name someone else's objects, so only names of
    // the present generation are deleted.
    if (m_Vao && Gpu::available() && m_Generation == Gpu::contextGeneration()) {
        glDeleteVertexArrays(1, &m_Vao);
        glDeleteBuffers(1, &m_Vbo);
    }
    DropUnusedRuns(true);
}

int RenderSystem::AddOverlay(Overlay overlay, int order) {
    const int id = m_NextOverlayId++;
    m_Overlays.push_back({id, order, std::move(overlay)});
    // The sort is stable, so overlays of equal order are drawn in the order they were added.
    std::stable_sort(m_Overlays.begin(), m_Overlays.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(m_Overlays, [id](auto& o) { return o.id == id; });
}

RenderSystem::Kind RenderSystem::KindOf(const Component& component) {
    // The same few component types fill a scene: classify each type once, by its type_info.
    const void* type = &typeid(component);
    // One slot per address hash, with the low bits dropped as alignment leaves little in them. Two
    // types can share a slot and push each other out; the stored type is compared first, and
    // m_Kinds still knows the loser.
    KindEntry& slot = m_KindCache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % m_KindCache.size()];
    if (slot.type == type) return slot.kind;
    Kind kind = Kind::Other;
    auto known = std::find_if(m_Kinds.begin(), m_Kinds.end(), [type](const KindEntry& e) { return e.type == type; });
    if (known != m_Kinds.end()) {
        kind = known->kind;
    } else {
        // The casts accept derived classes as well, so a subclass of MeshRenderer counts as a
        // renderer. The first match wins.
        if (dynamic_cast<const MeshRenderer*>(&component)) kind = Kind::Renderer;
        else if (dynamic_cast<const MeshFilter*>(&component)) kind = Kind::Filter;
        else if (dynamic_cast<const Camera*>(&component)) kind = Kind::Camera;
        else if (dynamic_cast<const ParticleSystem*>(&component)) kind = Kind::Particles;
        m_Kinds.push_back({type, kind});
    }
    slot = {type, kind};
    return kind;
}

void RenderSystem::Collect() {
    // With no engine the lists are emptied, as the raw pointers in them would outlive their scene.
    if (!Engine::HasCurrent()) {
        m_Cameras.clear();
        m_CamerasInOrder.clear();
        m_Renderers.clear();
        m_ParticleSystems.clear();
        m_Collected = false;
        return;
    }
    // The lists hold while no object or component was added, removed, moved, (de)activated or
    // enabled/disabled since they were made; cameras are sorted again from scene order, as their
    // depths may change.
    Engine& engine = Engine::Current();
    const auto sortCameras = [this] {
        // Starting from scene order each time keeps cameras of equal depth in that order, whatever
        // the last sort left behind.
        m_Cameras = m_CamerasInOrder;
        std::stable_sort(m_Cameras.begin(), m_Cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    };
    if (m_Collected && m_CollectedEngine == &engine && m_CollectedEpoch == Object::structureEpoch()) {
        sortCameras();
        return;
    }
    m_CamerasInOrder.clear();
    m_Renderers.clear();
    m_ParticleSystems.clear();
    engine.ForEachActiveObject([&](Object& o) {
        // The filter may come after the renderer among the components, so renderers are added with
        // no filter and the ones from this index on are filled in after the loop.
        const std::size_t firstRenderer = m_Renderers.size();
        const MeshFilter* filter = nullptr;
        for (auto& c : o.components()) {
            Component* comp = c.get();
            const Kind kind = KindOf(*comp);
            if (kind == Kind::Other) continue;
            if (kind == Kind::Filter) {
                // The renderer draws the object's first mesh filter, enabled or not.
                if (!filter && !comp->isDestroying()) filter = static_cast<const MeshFilter*>(comp);
                continue;
            }
            if (!comp->enabled()) continue;
            // The plain casts are sound because KindOf has proved the type with dynamic_cast.
            if (kind == Kind::Renderer) m_Renderers.push_back({static_cast<MeshRenderer*>(comp), nullptr, &o});
            else if (kind == Kind::Camera) m_CamerasInOrder.push_back(static_cast<Camera*>(comp));
            else m_ParticleSystems.push_back(static_cast<ParticleSystem*>(comp));
        }
        for (std::size_t i = firstRenderer; i < m_Renderers.size(); ++i) m_Renderers[i].filter = filter;
    });
    m_Collected = true;
    m_CollectedEngine = &engine;
    m_CollectedEpoch = Object::structureEpoch();
    sortCameras();
}

void RenderSystem::RenderFrame(int width, int height) {
    m_Stats = {};
    ++m_Frame;
    width = std::max(1, width);
    height = std::max(1, height);
    // Has to come before any camera is asked for its pixel rectangle below.
    Camera::SetScreenSize(width, height);
    Collect();
    GLint output = 0;
    if (Gpu::available()) {
        // Whatever the caller has bound is the target, so the same path draws to the screen or to
        // an offscreen framebuffer.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
        EnsureGl();
    }
    for (Camera* camera : m_Cameras) RenderCamera(*camera, static_cast<unsigned>(output), width, height);
    // Runs after every camera has had its turn, since drawing is what marks a run as used in this
    // frame.
    DropUnusedRuns();
    if (Gpu::available()) {
        // Cameras leave their own viewport behind, and a blurring one may leave another
        // framebuffer, so the overlays need the full target set again.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output));
        glViewport(0, 0, width, height);
    }
    m_Canvas.Begin(width, height);
    for (size_t i = 0; i < m_Overlays.size(); ++i) m_Overlays[i].fn(m_Canvas);
    m_Canvas.End();
}

void RenderSystem::EnsureGl() {
    // The old names died with their context: they are forgotten rather than deleted, and the
    // buffer size goes back to 0 so that the next upload allocates.
    if (m_Generation != Gpu::contextGeneration()) {
        m_Vao = m_Vbo = 0;
        m_VboCapacity = 0;
        m_Generation = Gpu::contextGeneration();
    }
    if (m_Vao) return;
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer with each attribute, so growing the buffer later under
    // the same name needs no new setup. Slots 0, 1 and 2 carry position, colour and texture
    // coordinate.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
}

// Sorts out what the camera sees on the CPU first, so the counts are right even when the GL part
// is skipped. The opaque and transparent lists are members reused from camera to camera and are
// valid only within this call.
void RenderSystem::RenderCamera(Camera& camera, unsigned output, int width, int height) {
    ++m_Stats.cameras;
    const Rect pr = camera.pixelRect();
    const int vx = static_cast<int>(std::lround(pr.x)), vy = static_cast<int>(std::lround(pr.y));
    const int vw = std::max(1, static_cast<int>(std::lround(pr.width))), vh = std::max(1, static_cast<int>(std::lround(pr.height)));
    (void)width;
    (void)height;

    // What the camera sees: renderers on its layers, sorted into opaque and transparent draws.
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 viewProj = camera.projectionMatrix() * view;
    const auto planes = FrustumPlanes(viewProj);
    m_Opaque.clear();
    m_Transparent.clear();
    // Thousands of pieces share one material: read its values once, not per piece.
    const Material* lastMaterial = nullptr;
    int lastStencil = 0;
    glm::vec4 lastScale(1.0f);
    bool lastTransparent = false;
    // Expects a material that is not null: lastMaterial starts as null, so the first real one is
    // always read.
    const auto readMaterial = [&](const Material* m) {
        if (m == lastMaterial) return;
        lastMaterial = m;
        lastStencil = m->GetInt("_StencilMask");
        const glm::vec4 tint = m->color();
        const float intensity = m->GetFloat("_Intensity");
        // Intensity scales the colour but not the alpha, so a brighter material does not become
        // more solid.
        lastScale = {tint.r * intensity, tint.g * intensity, tint.b * intensity, tint.a};
        lastTransparent = m->transparent();
    };
    const auto addRenderer = [&](const Found& found) {
        MeshRenderer* r = found.renderer;
        if (!camera.DrawsLayer(r->gameObject().layer())) return;
        const Mesh* mesh = found.filter ? found.filter->sharedMesh().get() : nullptr;
        if (!mesh || mesh->vertices().empty()) return;
        const auto& materials = r->sharedMaterials();
        if (materials.empty()) return;
        const glm::mat4 model = r->transform().localToWorldMatrix();
        // Tested once for the whole mesh, before its submeshes are split into draws.
        if (OutsideFrustum(planes, mesh->bounds().Transformed(model))) {
            ++m_Stats.culled;
            return;
        }
        // Only blended draws are sorted by distance.
        float distance = 0.0f;
        bool haveDistance = false;
        // Batching transforms each vertex on the CPU every time it is drawn, so a mesh above the
        // limit is drawn from its own buffers instead.
        const bool fewVertices = static_cast<int>(mesh->vertices().size()) <= m_BatchVertexLimit;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // When there are fewer materials than submeshes the last one repeats: three submeshes
            // with two materials use 0, 1 and 1.
            Material* m = materials[std::min<size_t>(static_cast<size_t>(s), materials.size() - 1)].get();
            if (!m || !m->shader() || mesh->GetIndices(s).empty()) continue;
            // Tint and intensity are baked into vertex colours, so the shader has to multiply by
            // them for batching to look the same.
            const bool batchable = fewVertices && m->shader()->state().vertexColorTint;
            readMaterial(m);
            if (lastTransparent && !haveDistance) {
                distance = (view * model * glm::vec4(mesh->bounds().center, 1.0f)).z;
                haveDistance = true;
            }
            (lastTransparent ? m_Transparent : m_Opaque)
                .push_back({r, mesh, s, m, model, distance, batchable, lastTransparent, lastStencil, lastScale});
            ++m_Stats.renderers;
        }
    };
    // Runs of pieces that can be kept are checked piece by piece against what their buffer was
    // made from and culled as a whole; everything else goes one renderer at a time.
    const glm::mat4 identity(1.0f);
    std::size_t runCursor = 0;
    for (std::size_t k = 0; k < m_Renderers.size();) {
        const std::size_t length = RunLength(camera, k, runCursor);
        if (length >= kMinRunPieces) {
            Material* m = m_Renderers[k].renderer->sharedMaterials().front().get();
            readMaterial(m);
            if (!lastTransparent) {
                // A copy, as UpdateRun takes its orders from it and a row seen for the first time
                // still needs its run and a full layout filled in.
                RunCheck check = m_RunCheck;
                if (!check.run) {
                    check.run = &NewRun(m_Renderers[k].renderer, runCursor);
                    check.relayout = true;
                }
                PieceRun& run = *check.run;
                run.usedFrame = m_Frame;
                // Shared by the whole row and handed to the shader as a uniform, so turning the
                // row rewrites no vertices.
                run.rotation = m_RunScratch.front()->object->transform().localRotation();
                // Comes before the culling test, which needs the bounds this call refreshes.
                UpdateRun(run, check);
                // Set only now that the pieces match the scene; an earlier stamp would let
                // RunLength trust stale ones.
                run.stamp = Stamp(k);
                run.stamped = true;
                // Piece positions are local to the shared parent, so the parent's matrix alone
                // places the row. Moving the parent changes no vertex.
                const Transform* parent = m_RunScratch.front()->object->transform().parent();
                const glm::mat4 model = parent ? parent->localToWorldMatrix() : identity;
                const int count = static_cast<int>(length);
                if (OutsideFrustum(planes, run.bounds.Transformed(model))) {
                    m_Stats.culled += count;
                } else {
                    // The item keeps a plain pointer to the run. It stays good when later rows
                    // insert into m_Runs, as each run is held by its own unique_ptr.
                    m_Opaque.push_back({m_Renderers[k].renderer, run.pieces.front().mesh.get(), 0, m, model, 0.0f, true,
                                        false, lastStencil, lastScale, &run});
                    m_Stats.renderers += count;
                }
                k += length;
                continue;
            }
        }
        // A shorter run, or a blended one: the same pieces one by one.
        for (const std::size_t end = k + std::max<std::size_t>(length, 1); k < end; ++k) addRenderer(m_Renderers[k]);
    }
    std::vector<DrawItem>& opaque = m_Opaque;
    std::vector<DrawItem>& transparent = m_Transparent;
    SortOpaque();
    // Equal distances fall back on the sorting order, and after that the stable sort keeps the
    // order of collection.
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.renderer->sortingOrder() < b.renderer->sortingOrder();
    });
    for (ParticleSystem* ps : m_ParticleSystems)
        if (!ps->renderInCanvas && camera.DrawsLayer(ps->gameObject().layer())) m_Stats.particles += ps->particleCount();

    if (!Gpu::available()) return;

    CameraBlur* blur = camera.gameObject().GetComponent<CameraBlur>();
    // If the capture cannot begin, the camera draws straight to the output, unblurred.
    const bool blurring = blur && blur->blurring() && blur->BeginCapture(vw, vh);
    if (blurring) {
        // The blur target starts from what is on screen when the camera keeps it.
        if (camera.clearFlags == Camera::ClearFlags::Depth || camera.clearFlags == Camera::ClearFlags::Nothing) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, output);
            glBlitFramebuffer(vx, vy, vx + vw, vy + vh, 0, 0, vw, vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // The blit needed the output as its source; reading goes back to the blur target
            // afterwards.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, blur->targetFramebuffer());
        }
        // The blur target holds just this camera's rectangle, so drawing starts at 0, 0 rather
        // than at the rectangle's place on screen.
        glViewport(0, 0, vw, vh);
        glDisable(GL_SCISSOR_TEST);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        glViewport(vx, vy, vw, vh);
        // glClear ignores the viewport but obeys the scissor box. Without it, a camera covering
        // part of the screen would wipe all of it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    }
    // Clears obey the write masks, and a stencil-tested draw leaves the stencil mask at 0; unless
    // they are opened here the stencil buffer would keep its old values.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox:
    case Camera::ClearFlags::SolidColor: {
        const glm::vec4 c = camera.clearFlags == Camera::ClearFlags::Skybox ? camera.skyboxColor : camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    }
    case Camera::ClearFlags::Depth:
        // The colour stays, so this camera draws over what earlier ones left, with none of their
        // depth in its way.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case Camera::ClearFlags::Nothing:
        break;
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // With LEQUAL a later draw at the very same depth shows on top of an earlier one.
    glDepthFunc(GL_LEQUAL);
    // Opaque items go first because they fill the depth buffer that blended items and particles
    // are then tested against.
    DrawItems(camera, viewProj, opaque, false);
    DrawItems(camera, viewProj, transparent, true);
    DrawParticles(camera, viewProj);
    // Leaves plain state behind for the blur, the next camera and the overlays.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (blurring) blur->EndCapture(output, vx, vy, vw, vh);
}

// Sets blending, depth writes and stencil each time, so a draw does not depend on the one before
// it. The material must have a shader.
void RenderSystem::SetMaterialState(const Material& material, bool transparent) {
    if (transparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that a solid target stays solid: drawing alpha 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against depth but do not write it, or they would hide other
        // blended ones drawn after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // Draws only where the stencil buffer already holds the material's value, and leaves the
    // buffer unchanged.
    if (material.shader()->state().stencilEqualsMask) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, material.GetInt("_StencilMask"), 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0x00);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

void RenderSystem::SortOpaque() {
    // Opaque batchable draws group by shader and stencil value, otherwise in scene order. A puzzle
    // is one run already; only a mixed scene pays for the sort, done on indices.
    const auto before = [](const DrawItem& a, const DrawItem& b) {
        if (a.batchable != b.batchable) return a.batchable > b.batchable;
        // Comparing addresses only brings equal shaders together; which group comes first means
        // nothing and can differ from one start to the next.
        if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
        return a.stencil < b.stencil;
    };
    if (std::is_sorted(m_Opaque.begin(), m_Opaque.end(), before)) return;
    std::vector<std::uint32_t> order(m_Opaque.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return before(m_Opaque[a], m_Opaque[b]); });
    m_Sorted.clear();
    m_Sorted.reserve(m_Opaque.size());
    for (std::uint32_t i : order) m_Sorted.push_back(m_Opaque[i]);
    // The two lists trade storage, so both keep their capacity for the next camera.
    m_Opaque.swap(m_Sorted);
}

// Returns write-only memory for that many vertices, or null when mapping fails. The count must be
// above 0, since a mapping of zero length is an error, and the caller has to unmap before drawing.
RenderSystem::BatchVertex* RenderSystem::MapBatchBuffer(std::size_t vertices) {
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    const std::size_t bytes = vertices * sizeof(BatchVertex);
    if (bytes > m_VboCapacity) {
        // Doubling keeps reallocations rare: from 1000 bytes, a need for 1200 makes 2000, and a
        // need for 5000 makes 5000.
        m_VboCapacity = std::max(bytes, m_VboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_VboCapacity), nullptr, GL_STREAM_DRAW);
    }
    // The whole buffer is given up each time, so the driver never waits for a draw that still reads it.
    return static_cast<BatchVertex*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                                      GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
}

// Walks the list once and treats an item in one of three ways: a kept run draws itself, an
// unbatchable item draws from its mesh's own buffers, and the rest are merged with the neighbours
// that match. The order of the list is never changed here.
void RenderSystem::DrawItems(Camera& camera, const glm::mat4& viewProj, std::vector<DrawItem>& items, bool transparent) {
    (void)camera;
    if (items.empty()) return;
    // Transparent draws keep their far-to-near order and merge only with their neighbours.
    const glm::mat4 identity(1.0f);
    size_t i = 0;
    while (i < items.size()) {
        DrawItem& first = items[i];
        Shader* shader = first.material->shader();
        if (first.run) {
            DrawRun(first, viewProj);
            ++i;
            continue;
        }
        if (!first.batchable) {
            if (shader->Bind() && first.mesh->BindForDraw()) {
                glUniformMatrix4fv(shader->UniformLocation("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniformMatrix4fv(shader->UniformLocation("u_Model"), 1, GL_FALSE, glm::value_ptr(first.model));
                first.material->ApplyUniforms();
                SetMaterialState(*first.material, transparent);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(first.mesh->GetIndices(first.subMesh).size()),
                               GL_UNSIGNED_INT, reinterpret_cast<void*>(first.mesh->IndexOffsetBytes(first.subMesh)));
                ++m_Stats.drawCalls;
            }
            ++i;
            continue;
        }
        // A run of batchable items with the same shader and stencil value: bake each one's world
        // matrix, tint and intensity into the vertices, written straight into the buffer, and draw
        // them all at once.
        const int stencil = first.stencil;
        // The first item always passes its own test, so end moves at least one past i and the
        // outer loop gets on.
        size_t end = i;
        std::size_t vertexCount = 0;
        for (; end < items.size(); ++end) {
            const DrawItem& it = items[end];
            if (!it.batchable || it.run || it.material->shader() != shader || it.stencil != stencil) break;
            // Counts indices, not mesh vertices, because the batch is drawn without an index
            // buffer: a quad of 4 vertices and 6 indices takes 6 places and makes 2 triangles.
            vertexCount += it.mesh->GetIndices(it.subMesh).size();
        }
        m_Stats.batchedTriangles += static_cast<int>(vertexCount / 3);
        if (shader->Bind()) {
            if (BatchVertex* out = MapBatchBuffer(vertexCount)) {
                for (size_t j = i; j < end; ++j) {
                    const DrawItem& it = items[j];
                    const glm::vec4 scale = it.colorScale;
                    const glm::mat4& model = it.model;
                    const auto& v = it.mesh->vertices();
                    const auto& c = it.mesh->colors();
                    const auto& uv = it.mesh->uv();
                    for (std::uint32_t index : it.mesh->GetIndices(it.subMesh)) {
                        // A mesh with too few colours gets white, and one with too few texture
                        // coordinates gets 0, 0.
                        const glm::vec4 colour = index < c.size() ? c[index] : glm::vec4(1.0f);
                        *out++ = {glm::vec3(model * glm::vec4(v[index], 1.0f)), colour * scale,
                                  index < uv.size() ? uv[index] : glm::vec2(0.0f)};
                    }
                }
                glUnmapBuffer(GL_ARRAY_BUFFER);
                // World matrix, tint and intensity are in the vertices by now, so their uniforms
                // are set to neutral values; the material's own would apply them a second time.
                glUniformMatrix4fv(shader->UniformLocation("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniformMatrix4fv(shader->UniformLocation("u_Model"), 1, GL_FALSE, glm::value_ptr(identity));
                if (int loc = shader->UniformLocation("_Color"); loc >= 0) glUniform4f(loc, 1, 1, 1, 1);
                if (int loc = shader->UniformLocation("_Intensity"); loc >= 0) glUniform1f(loc, 1.0f);
                // The first material can speak for the batch, as shader and stencil value are the
                // same throughout and the list is either all blended or all opaque.
                SetMaterialState(*first.material, transparent);
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
                ++m_Stats.drawCalls;
            }
        }
        i = end;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
}

// Counts how many renderers from first on can share one kept buffer, and returns 0 when the first
// one cannot. The matching entries go to m_RunScratch. m_RunCheck receives the kept run, if there
// is one, the span of pieces that changed and whether the buffer needs a new layout. UpdateRun
// relies on both, so they must be used before the next call overwrites them.
std::size_t RenderSystem::RunLength(const Camera& camera, std::size_t first, std::size_t& cursor) {
    m_RunScratch.clear();
    m_RunCheck = {};
    const Object* parent = nullptr;
    glm::quat rotation(1, 0, 0, 0);
    const Material* material = nullptr;
    const RunPiece* kept = nullptr;
    std::size_t keptCount = 0;
    // Starts as an empty span, with lo above hi; the first changed piece makes it real.
    std::size_t lo = std::numeric_limits<std::size_t>::max(), hi = 0;
    bool relayout = false;
    bool fast = false;
    const int limit = m_BatchVertexLimit;
    std::size_t k = first;
    for (; k < m_Renderers.size(); ++k) {
        const Found& f = m_Renderers[k];
        if (!f.filter) break;
        const std::size_t i = k - first;
        if (fast && i < keptCount) {
            // The same renderers with the same meshes and materials as when last checked: only
            // their objects can have changed.
            const RunPiece& p = kept[i];
            const Object& o = *f.object;
            const Transform& t = o.transform();
            // Still checked on the quick path: another camera may not draw this layer, and a piece
            // turned on its own no longer fits the shared rotation.
            if (p.meshVertices > limit || !camera.DrawsLayer(o.layer()) || o.parent() != parent ||
                !SameBits(t.localRotation(), rotation))
                break;
            // Only the outer limits are noted: if pieces 3 and 7 moved, lo is 3 and hi is 8, and
            // pieces 3 to 7 are all rewritten.
            if (!SameBits(p.position, t.localPosition()) || !SameBits(p.scale, t.localScale())) {
                lo = std::min(lo, i);
                hi = i + 1;
            }
            m_RunScratch.push_back(&f);
            continue;
        }
        const std::shared_ptr<Mesh>& meshRef = f.filter->sharedMesh();
        const Mesh* mesh = meshRef.get();
        if (!mesh) break;
        const MeshRenderer* r = f.renderer;
        const auto& materials = r->sharedMaterials();
        if (materials.empty()) break;
        const Material* m = materials.front().get();
        const Object& o = r->gameObject();
        if (!camera.DrawsLayer(o.layer())) break;
        const Transform& t = o.transform();
        if (i == 0) {
            // The first piece sets the parent, rotation and material that the others must match.
            if (!m || !m->shader() || !m->shader()->state().vertexColorTint) break;
            parent = o.parent();
            rotation = t.localRotation();
            material = m;
            if (PieceRun* run = FindRun(r, cursor)) {
                m_RunCheck.run = run;
                kept = run->pieces.data();
                keptCount = run->pieces.size();
                // An equal stamp means the list and its meshes and materials are as they were, so
                // the following pieces need only their transforms compared.
                fast = run->stamped && run->stamp == Stamp(first);
            }
        } else if (m != material || o.parent() != parent || !SameBits(t.localRotation(), rotation)) {
            break;
        }
        // A mesh the kept piece was made from, unchanged since, needs no second look.
        const RunPiece* p = i < keptCount ? kept + i : nullptr;
        const bool sameMesh = p && p->mesh.get() == mesh && p->meshVersion == mesh->version();
        if (sameMesh) {
            if (p->meshVertices > limit) break;
        } else {
            const std::size_t vertices = mesh->vertices().size();
            // A piece has to be a single submesh, as it takes one unbroken span of vertices and
            // one material.
            if (mesh->subMeshCount() != 1 || vertices == 0 || static_cast<int>(vertices) > limit || mesh->GetIndices(0).empty())
                break;
        }
        // A piece past the end of the kept ones has no place in the buffer yet.
        if (!p) {
            relayout = true;
        } else if (!sameMesh || !SameBits(p->position, t.localPosition()) || !SameBits(p->scale, t.localScale())) {
            // Another vertex count would shift every piece behind this one. With the same count,
            // the new mesh fits into the old span.
            if (!sameMesh && static_cast<int>(mesh->GetIndices(0).size()) != p->vertexCount) relayout = true;
            lo = std::min(lo, i);
            hi = i + 1;
        }
        m_RunScratch.push_back(&f);
    }
    const std::size_t length = k - first;
    // Catches a row that got shorter as well; the pieces left over would otherwise still be drawn.
    if (length != keptCount) relayout = true;
    m_RunCheck.relayout = relayout;
    if (lo < hi) {
        m_RunCheck.lo = lo;
        m_RunCheck.hi = hi;
    }
    return length;
}

// Ties a row's place in m_Renderers to the change counters for structure, meshes and assignments.
// If any of them moves, the stamps no longer match and the next check takes the slow path.
RenderSystem::RunStamp RenderSystem::Stamp(std::size_t begin) const {
    return {begin, Object::structureEpoch(), Mesh::changeCount(), MeshFilter::assignmentCount(),
            MeshRenderer::assignmentCount()};
}

RenderSystem::PieceRun* RenderSystem::FindRun(const MeshRenderer* first, std::size_t& cursor) {
    // Runs come back in the order they were drawn last frame, so the next one is usually it.
    auto found = cursor < m_Runs.size() && m_Runs[cursor]->first == first
                     ? m_Runs.begin() + static_cast<std::ptrdiff_t>(cursor)
                     : std::find_if(m_Runs.begin(), m_Runs.end(), [first](const auto& run) { return run->first == first; });
    if (found == m_Runs.end()) return nullptr;
    // The cursor moves past the run found, so the next row's first guess is the run stored after
    // it.
    cursor = static_cast<std::size_t>(found - m_Runs.begin()) + 1;
    return found->get();
}

// Inserts at the cursor to keep the runs in drawing order, which is what makes FindRun's first
// guess come true in the next frame.
RenderSystem::PieceRun& RenderSystem::NewRun(const MeshRenderer* first, std::size_t& cursor) {
    cursor = std::min(cursor, m_Runs.size());
    auto made = m_Runs.insert(m_Runs.begin() + static_cast<std::ptrdiff_t>(cursor), std::make_unique<PieceRun>());
    (*made)->first = first;
    ++cursor;
    return **made;
}

void RenderSystem::UpdateRun(PieceRun& run, RunCheck check) {
    const bool gpu = Gpu::available();
    const std::size_t n = m_RunScratch.size();
    const auto take = [](RunPiece& p, RunCandidate c) {
        const Transform& t = c->object->transform();
        p.mesh = c->filter->sharedMesh();
        p.meshVersion = p.mesh->version();
        p.position = t.localPosition();
        p.scale = t.localScale();
        p.vertexCount = static_cast<int>(p.mesh->GetIndices(0).size());
        p.meshVertices = static_cast<int>(p.mesh->vertices().size());
        float reach = 0.0f;
        for (const glm::vec3& v : p.mesh->vertices()) reach = std::max(reach, glm::length(p.scale * v));
        p.reach = reach;
    };
    // A new buffer when the pieces are other ones, a piece's triangle count changed, or the
    // context is new; otherwise only the span from the first changed piece to the last.
    const bool relayout = check.relayout || (gpu && run.generation != Gpu::contextGeneration());
    std::size_t lo = check.lo, hi = check.hi;
    if (relayout) {
        run.pieces.resize(n);
        int first = 0;
        for (std::size_t i = 0; i < n; ++i) {
            take(run.pieces[i], m_RunScratch[i]);
            run.pieces[i].firstVertex = first;
            first += run.pieces[i].vertexCount;
        }
        run.vertexCount = first;
        lo = 0;
        hi = n;
    } else {
        for (std::size_t i = lo; i < hi; ++i) take(run.pieces[i], m_RunScratch[i]);
    }
    if (lo >= hi) return;
    // Every piece stays within its reach of its origin, however the run is turned.
    glm::vec3 bmin(std::numeric_limits<float>::max()), bmax(-std::numeric_limits<float>::max());
    for (const RunPiece& p : run.pieces) {
        bmin = glm::min(bmin, p.position - glm::vec3(p.reach));
        bmax = glm::max(bmax, p.position + glm::vec3(p.reach));
    }
    run.bounds = Bounds::FromMinMax(bmin, bmax);
    if (!gpu) return;
    m_Stats.rewrittenPieces += static_cast<int>(hi - lo);
    if (run.generation != Gpu::contextGeneration()) {
        run.vao = run.vbo = run.ibo = 0;
        run.capacity = 0;
        run.indexCapacity = 0;
        run.generation = Gpu::contextGeneration();
    }
    if (!run.vao) {
        glGenVertexArrays(1, &run.vao);
        glGenBuffers(1, &run.vbo);
        glGenBuffers(1, &run.ibo);
        glBindVertexArray(run.vao);
        glBindBuffer(GL_ARRAY_BUFFER, run.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, run.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RunVertex), reinterpret_cast<void*>(offsetof(RunVertex, offset)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RunVertex), reinterpret_cast<void*>(offsetof(RunVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(RunVertex), reinterpret_cast<void*>(offsetof(RunVertex, origin)));
    } else {
        glBindVertexArray(run.vao);
        glBindBuffer(GL_ARRAY_BUFFER, run.vbo);
    }
    const std::size_t bytes = static_cast<std::size_t>(run.vertexCount) * sizeof(RunVertex);
    if (bytes > run.capacity) {
        run.capacity = bytes;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    }
    if (run.vertexCount > kArrayDrawVertices && run.vertexCount > run.indexCapacity) {
        std::vector<std::uint32_t> indices(static_cast<std::size_t>(run.vertexCount));
        std::iota(indices.begin(), indices.end(), 0u);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        run.indexCapacity = run.vertexCount;
    }
    const std::size_t from = static_cast<std::size_t>(run.pieces[lo].firstVertex);
    const std::size_t to = static_cast<std::size_t>(run.pieces[hi - 1].firstVertex + run.pieces[hi - 1].vertexCount);
    const auto rangeOffset = static_cast<GLintptr>(from * sizeof(RunVertex));
    const auto rangeBytes = static_cast<GLsizeiptr>((to - from) * sizeof(RunVertex));
    auto* mapped = static_cast<RunVertex*>(glMapBufferRange(
        GL_ARRAY_BUFFER, rangeOffset, rangeBytes, GL_MAP_WRITE_BIT | (relayout ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT)));
    // WebGL 2 maps a buffer only when the whole of it is given up: a range is written on the CPU and
    // uploaded instead.
    if (!mapped) {
        glGetError();  // the refused map leaves an error that is not the upload's
        m_RunStaging.resize(to - from);
    }
    RunVertex* out = mapped ? mapped : m_RunStaging.data();
    for (std::size_t i = lo; i < hi; ++i) {
        const RunPiece& p = run.pieces[i];
        const auto& v = p.mesh->vertices();
        const auto& c = p.mesh->colors();
        for (std::uint32_t index : p.mesh->GetIndices(0))
            *out++ = {p.scale * v[index], p.position, index < c.size() ? c[index] : glm::vec4(1.0f)};
    }
    if (mapped) glUnmapBuffer(GL_ARRAY_BUFFER);
    else glBufferSubData(GL_ARRAY_BUFFER, rangeOffset, rangeBytes, m_RunStaging.data());
}

// Made on first use and kept for each shader. It pairs that shader's own fragment source and state
// with the vertex stage for runs, so a run is shaded like the same pieces drawn in a batch.
Shader* RenderSystem::RunProgram(const Shader& shader) {
    auto it = m_RunPrograms.find(&shader);
    if (it == m_RunPrograms.end())
        it = m_RunPrograms
                 .emplace(&shader, std::make_unique<Shader>(shader.name() + " (kept run)", PieceRunVertexSource(),
                                                            shader.fragmentSource(), shader.state()))
                 .first;
    return it->second.get();
}

void RenderSystem::DrawRun(const DrawItem& item, const glm::mat4& viewProj) {
    const PieceRun& run = *item.run;
    Shader* program = RunProgram(*item.material->shader());
    if (!run.vao || run.vertexCount == 0 || !program->Bind()) return;
    const glm::mat3 rotation = glm::mat3_cast(run.rotation);
    // The item's matrix is that of the row's parent, so this takes positions local to the parent
    // straight to clip space.
    const glm::mat4 mvp = viewProj * item.model;
    glUniformMatrix4fv(program->UniformLocation("u_ModelViewProj"), 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(program->UniformLocation("u_Rotation"), 1, GL_FALSE, glm::value_ptr(rotation));
    // The material's tint and intensity as the batch would bake them.
    if (int loc = program->UniformLocation("_Color"); loc >= 0)
        glUniform4f(loc, item.colorScale.r, item.colorScale.g, item.colorScale.b, item.colorScale.a);
    // colorScale already includes the intensity, so a second factor here would brighten the run
    // twice.
    if (int loc = program->UniformLocation("_Intensity"); loc >= 0) glUniform1f(loc, 1.0f);
    // Blended rows are never kept as runs, so the opaque state is always the right one.
    SetMaterialState(*item.material, false);
    glBindVertexArray(run.vao);
    // Has to use the same threshold as UpdateRun, which fills the index buffer only for runs above
    // it.
    if (run.vertexCount > kArrayDrawVertices) glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.vertexCount), GL_UNSIGNED_INT, nullptr);
    else glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(run.vertexCount));
    ++m_Stats.drawCalls;
    ++m_Stats.keptRuns;
    m_Stats.batchedTriangles += run.vertexCount / 3;
    m_Stats.keptTriangles += run.vertexCount / 3;
}

void RenderSystem::DropUnusedRuns(bool everything) {
    const bool gl = Gpu::available();
    std::erase_if(m_Runs, [&](const std::unique_ptr<PieceRun>& run) {
        // A run last used in frame 100 is kept through frame 129 and dropped in frame 130.
        if (!everything && run->usedFrame + kRunKeepFrames > m_Frame) return false;
        // Names from an earlier context went with it, so in that case only the record is dropped.
        if (run->vao && gl && run->generation == Gpu::contextGeneration()) {
            glDeleteVertexArrays(1, &run->vao);
            glDeleteBuffers(1, &run->vbo);
            glDeleteBuffers(1, &run->ibo);
        }
        return true;
    });
}

// Draws each system the camera sees with one call, after the opaque and blended meshes. Systems go
// in scene order and their particles in stored order, with no sorting by distance.
void RenderSystem::DrawParticles(Camera& camera, const glm::mat4& viewProj) {
    if (m_ParticleSystems.empty()) return;
    // One pair of axes for the whole camera: all quads lie parallel to the view plane rather than
    // each turning towards the eye.
    const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
    Shader* shader = Shader::Find(kUiShaderName);
    if (!shader || !shader->Bind()) return;
    glUniform4f(shader->UniformLocation("u_Fade"), 0.0f, 0.0f, 0.0f, 0.0f);  // the canvas's list fades are not the world's
    std::vector<ParticleSystem::Quad> quads;
    for (ParticleSystem* ps : m_ParticleSystems) {
        if (ps->renderInCanvas || !camera.DrawsLayer(ps->gameObject().layer()) || ps->particleCount() == 0) continue;
        quads.clear();
        ps->BuildQuads(right, up, quads);
        if (quads.empty()) continue;
        Texture* texture = nullptr;
        glm::vec4 tint(1.0f);
        if (ps->material) {
            texture = ps->material->GetTexture("_MainTex").get();
            tint = ps->material->color();
        }
        m_BatchVertices.clear();
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Corners run round the quad, so 0, 1, 2 and 0, 2, 3 are its two triangles, both wound the
        // same way.
        for (auto& q : quads)
            for (int k : {0, 1, 2, 0, 2, 3}) m_BatchVertices.push_back({q.corners[k], q.color * tint, uvs[k]});
        glBindVertexArray(m_Vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
        const std::size_t bytes = m_BatchVertices.size() * sizeof(BatchVertex);
        // This buffer is shared with MapBatchBuffer, so both must keep m_VboCapacity equal to its
        // real size.
        if (bytes > m_VboCapacity) {
            m_VboCapacity = std::max(bytes, m_VboCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_VboCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_BatchVertices.data());
        glUniformMatrix4fv(shader->UniformLocation("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1f(shader->UniformLocation("u_AlphaCutoff"), -1.0f);
        Texture* t = texture ? texture : ParticleSystem::DefaultTexture();
        t->Bind(0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t->glName());
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Particles are hidden by nearer opaque surfaces but write no depth, so overlapping ones
        // blend instead of cutting each other off.
        glDepthMask(GL_FALSE);
        glDisable(GL_STENCIL_TEST);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_BatchVertices.size()));
        ++m_Stats.drawCalls;
    }
    // Depth writes go back on for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
