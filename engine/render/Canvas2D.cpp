#include "engine/render/Canvas2D.h"

#include "engine/render/GlApi.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/BlurPipeline.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Gpu.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Runs around the rectangle from (xMin, yMin). The index pattern 0,1,2, 0,2,3 needs this order,
// and positions pair with UVs by index.
std::array<glm::vec2, 4> Corners(const Rect& r) {
    return {glm::vec2(r.xMin(), r.yMin()), glm::vec2(r.xMax(), r.yMin()), glm::vec2(r.xMax(), r.yMax()),
            glm::vec2(r.xMin(), r.yMax())};
}

// Pixel rectangle of a clip for glScissor: whole pixels that the rectangle covers at their centres.
void Scissor(const Rect& r) {
    // Edges are rounded, not the width, so clips that share an edge meet without a gap or overlap:
    // 10.4 to 20.6 becomes 10 to 21, a width of 11.
    const int x0 = static_cast<int>(std::lround(r.xMin())), y0 = static_cast<int>(std::lround(r.yMin()));
    const int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
    // A negative size is a GL error that would leave the previous scissor in force, so it is held
    // at 0.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

}  // namespace

// One frame's batches and mesh draws in painting order, with the vertices of all its quads in one
// list. Flush and DrawMeshInRect fill it until End marks it finished; Replay reads it and makes
// its GL buffers on first use.
class Canvas2D::Recording {
public:
    struct Step {
        bool mesh = false;                   // a mesh in a rect, else a run of quads
        int firstQuad = 0, quads = 0;
        // Only the name is held, which does not keep the texture alive: the texture has to outlive
        // the recording.
        unsigned texture = 0;                // GL name
        bool clipped = false;
        Rect clip;                           // the clip rect in force
        glm::vec4 fade{0.0f};                // the clip's fade in force
        std::shared_ptr<Mesh> meshCopy;
        std::shared_ptr<Material> material;
        glm::mat4 canvasFromMesh{1.0f};
        // The caller's clip before it is cut by the canvas clip; DrawMeshInRect intersects the two
        // again on replay.
        Rect meshClip;
    };
    std::vector<Step> steps;
    std::vector<Vertex> vertices;
    // Cleared by masks and frosted backdrops: a step stores no mask shapes, and a backdrop depends
    // on what lies in the framebuffer at that moment.
    bool keepable = true;
    bool finished = false;               // its frame has ended
    unsigned vao = 0, vbo = 0, ibo = 0;  // static buffers, made by the first replay
    int generation = -1;

    ~Recording() {
        if (vao && Gpu::available() && generation == Gpu::contextGeneration()) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
    }
};

Canvas2D::Canvas2D() = default;
Canvas2D::~Canvas2D() {
    if (m_Vao && Gpu::available() && m_Generation == Gpu::contextGeneration()) {
        glDeleteVertexArrays(1, &m_Vao);
        glDeleteBuffers(1, &m_Vbo);
        glDeleteBuffers(1, &m_Ibo);
    }
}

void Canvas2D::Begin(int screenWidth, int screenHeight) {
    if (m_InFrame) Log::Warning("Canvas2D::Begin without End of the previous frame");
    m_Width = screenWidth;
    m_Height = screenHeight;
    m_InFrame = true;
    m_Stats = {};
    m_Clips.clear();
    m_Fades.clear();
    m_Masks.clear();
    m_Vertices.clear();
    m_BatchTexture = nullptr;
    // A request made by StartRecording takes effect here, so a recording covers a whole frame from
    // its first quad.
    if (m_RecordNext) {
        m_Recording = std::make_shared<Recording>();
        m_RecordNext = false;
    }
    if (!Gpu::available()) return;
    EnsureGl();
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor and the stencil write mask, and mask drawing leaves that mask at
    // 0. Without these two resets the clear could miss pixels.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Canvas2D::End() {
    // Comes before the stacks are cleared, as the last batch still needs its clip and fade.
    Flush();
    if (!m_Clips.empty() || !m_Masks.empty()) Log::Warning("Canvas2D::End with clip rects or masks still pushed");
    m_Clips.clear();
    m_Fades.clear();
    m_Masks.clear();
    m_InFrame = false;
    if (m_Recording) m_Recording->finished = true;
    if (!Gpu::available()) return;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Canvas2D::EnsureGl() {
    if (m_Generation != Gpu::contextGeneration()) {
        m_Vao = m_Vbo = m_Ibo = 0;
        // The new index buffer is empty, so the next draw has to fill it again.
        m_IndexCapacity = 0;
        m_Generation = Gpu::contextGeneration();
    }
    if (m_Vao) return;
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glGenBuffers(1, &m_Ibo);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    // The vertex array remembers this binding, so later code binds only m_Vao before it uploads
    // indices or draws.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ibo);
    SetVertexLayout();
}

// Expects the target vertex array and vertex buffer to be bound. Slots are 0 position, 1 colour, 2
// UV. Position has two floats, and GL fills the missing z with 0.
void Canvas2D::SetVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, colour)));
}

bool Canvas2D::ClipIsEmpty() const { return !m_Clips.empty() && m_Clips.back().empty(); }

glm::vec4 Canvas2D::currentFade() const { return m_Fades.empty() ? glm::vec4(0.0f) : m_Fades.back(); }

Rect Canvas2D::currentClipRect() const {
    if (m_Clips.empty()) return {0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height)};
    return m_Clips.back();
}

void Canvas2D::DrawRect(const Rect& rect, const glm::vec4& colour) {
    AppendQuad(Corners(rect), nullptr, Corners({0, 0, 1, 1}), colour);
}

void Canvas2D::DrawImage(const Rect& rect, Texture* texture, const Rect& uvRect, const glm::vec4& colour) {
    AppendQuad(Corners(rect), texture, Corners(uvRect), colour);
}

void Canvas2D::DrawQuad(const std::array<glm::vec2, 4>& corners, Texture* texture, const std::array<glm::vec2, 4>& uvs,
                        const glm::vec4& colour) {
    AppendQuad(corners, texture, uvs, colour);
}

// The path of every quad: it rejects what cannot show, flushes if the texture differs, then
// appends four vertices. The texture pointer is kept until the flush, so the texture must live
// that long. A null texture means plain colour, drawn with the white texture.
void Canvas2D::AppendQuad(const std::array<glm::vec2, 4>& corners, Texture* texture, const std::array<glm::vec2, 4>& uvs,
                          const glm::vec4& colour) {
    if (!m_InFrame) {
        Log::Error("Canvas2D: draw outside Begin/End");
        return;
    }
    if (colour.a <= 0.0f) return;
    if (ClipIsEmpty()) {
        ++m_Stats.clippedAway;
        return;
    }
    // Quads wholly outside the clip rect cost nothing on the GPU.
    glm::vec2 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    const Rect clip = currentClipRect();
    // Compares the bounding box, so a rotated quad may pass without touching the clip. Merely
    // touching an edge counts as outside: a quad ending at x = 100 is dropped by a clip starting
    // at 100.
    if (hi.x <= clip.xMin() || hi.y <= clip.yMin() || lo.x >= clip.xMax() || lo.y >= clip.yMax()) {
        ++m_Stats.clippedAway;
        return;
    }
    ++m_Stats.quads;
    if (!Gpu::available()) return;
    if (texture != m_BatchTexture && !m_Vertices.empty()) Flush();
    m_BatchTexture = texture;
    for (int i = 0; i < 4; ++i) m_Vertices.push_back({corners[i], uvs[i], colour});
}

// Draws the pending quads as one batch under the clip, fade and masks in force now, and records it
// if a recording is open. The list ends up empty on each path, also headless or without a shader,
// so quads never leak into a later state.
void Canvas2D::Flush() {
    if (m_Vertices.empty() || !Gpu::available()) {
        m_Vertices.clear();
        return;
    }
    Shader* shader = Shader::Find(kUiShaderName);
    if (!shader || !shader->Bind()) {
        m_Vertices.clear();
        return;
    }
    EnsureGl();
    const int quads = static_cast<int>(m_Vertices.size() / 4);
    glBindVertexArray(m_Vao);
    if (quads > m_IndexCapacity) {
        // The indices depend only on the quad count, so they are uploaded only when the buffer
        // grows. Doubling keeps that rare: 101 quads against a capacity of 100 make room for 200.
        // Quad 1 gets 4,5,6, 4,6,7.
        m_IndexCapacity = std::max(quads, m_IndexCapacity * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(static_cast<size_t>(m_IndexCapacity) * 6);
        for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(m_IndexCapacity); ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex)), m_Vertices.data(),
                 GL_STREAM_DRAW);
    const glm::mat4 proj = glm::ortho(0.0f, static_cast<float>(m_Width), 0.0f, static_cast<float>(m_Height), -1.0f, 1.0f);
    glUniformMatrix4fv(shader->UniformLocation("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(proj));
    // Alpha is never below -1, so nothing is discarded; only mask shapes use the cutoff.
    glUniform1f(shader->UniformLocation("u_AlphaCutoff"), -1.0f);
    glUniform4fv(shader->UniformLocation("u_Fade"), 1, glm::value_ptr(currentFade()));
    (m_BatchTexture ? m_BatchTexture : Texture::White().get())->Bind(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, (m_BatchTexture ? m_BatchTexture : Texture::White().get())->glName());
    ApplyClipState();
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    ++m_Stats.batches;
    if (m_Recording && !m_Recording->finished) {
        Recording::Step step;
        // Counted before this batch's vertices are appended below, so it is the index of the
        // batch's first quad.
        step.firstQuad = static_cast<int>(m_Recording->vertices.size() / 4);
        step.quads = quads;
        step.texture = (m_BatchTexture ? m_BatchTexture : Texture::White().get())->glName();
        step.clipped = !m_Clips.empty();
        if (step.clipped) step.clip = m_Clips.back();
        step.fade = currentFade();
        if (!m_Masks.empty()) m_Recording->keepable = false;
        m_Recording->steps.push_back(std::move(step));
        m_Recording->vertices.insert(m_Recording->vertices.end(), m_Vertices.begin(), m_Vertices.end());
    }
    m_Vertices.clear();
}

void Canvas2D::ApplyClipState() {
    if (!Gpu::available()) return;
    if (m_Clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        Scissor(m_Clips.back());
    }
    if (m_Masks.empty()) {
        glDisable(GL_STENCIL_TEST);
    } else {
        glEnable(GL_STENCIL_TEST);
        // Each enclosing mask raised the stencil by one, so only pixels inside all of them hold
        // the full depth. Writes are off to keep content from disturbing the count.
        glStencilFunc(GL_EQUAL, maskDepth(), 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0x00);
    }
}

void Canvas2D::PushClipRect(const Rect& rect, glm::vec2 fade) {
    Flush();
    // The fade runs from the edges of the rect as given, not of the intersection. With y from 100
    // to 500 and a top length of 40, a pixel at 480 gets (500 - 480) / 40 = 0.5. Without a fade of
    // its own a clip keeps the outer one; with one, it replaces the outer fade.
    m_Fades.push_back(fade.x > 0.0f || fade.y > 0.0f
                          ? glm::vec4(rect.yMin(), rect.yMax(), std::max(0.0f, fade.x), std::max(0.0f, fade.y))
                          : currentFade());
    // Stored already cut by the outer clip, so the top of the stack alone is the clip in force.
    m_Clips.push_back(Rect::Intersect(currentClipRect(), rect));
}

void Canvas2D::PopClipRect() {
    if (m_Clips.empty()) {
        Log::Error("Canvas2D::PopClipRect without a pushed clip rect");
        return;
    }
    // The pending quads belong to the clip that is about to go.
    Flush();
    m_Clips.pop_back();
    if (!m_Fades.empty()) m_Fades.pop_back();
}

// Draws a mask's shape into the stencil only. Pushing raises the count and popping draws the same
// shape again to lower it, so the enclosing mask's values come back without a clear. Both callers
// run it while the stack still has its old depth: with one mask open, a second turns 1 into 2, and
// its pop turns 2 back into 1.
void Canvas2D::DrawMaskShape(const Mask& mask, bool increment) {
    Shader* shader = Shader::Find(kUiShaderName);
    if (!shader || !shader->Bind()) return;
    EnsureGl();
    // The shape changes only the stencil: inside the enclosing masks, up by one (or back down).
    ApplyClipState();
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glStencilFunc(GL_EQUAL, increment ? maskDepth() : maskDepth(), 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, increment ? GL_INCR : GL_DECR);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {mask.corners[i], mask.uvs[i], glm::vec4(1.0f)};
    glBindVertexArray(m_Vao);
    // A mask may be the first thing drawn, before any Flush has filled the index buffer.
    if (m_IndexCapacity < 1) {
        m_IndexCapacity = 1;
        const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    const glm::mat4 proj = glm::ortho(0.0f, static_cast<float>(m_Width), 0.0f, static_cast<float>(m_Height), -1.0f, 1.0f);
    glUniformMatrix4fv(shader->UniformLocation("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(proj));
    // Nearly transparent texels are discarded and leave the stencil alone, so the texture's alpha
    // cuts the shape.
    glUniform1f(shader->UniformLocation("u_AlphaCutoff"), 0.01f);
    glUniform4f(shader->UniformLocation("u_Fade"), 0.0f, 0.0f, 0.0f, 0.0f);  // a mask's shape is whole
    Texture* t = mask.texture ? mask.texture : Texture::White().get();
    t->Bind(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t->glName());
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0x00);
}

void Canvas2D::PushMask(const Rect& rect, Texture* texture, const Rect& uvRect) {
    Flush();
    ++m_Stats.masks;
    if (m_Recording && !m_Recording->finished) m_Recording->keepable = false;
    Mask mask{Corners(rect), Corners(uvRect), texture};
    // Must come before push_back, since the shape is tested against the depth of the enclosing
    // masks.
    if (Gpu::available() && m_InFrame) DrawMaskShape(mask, true);
    m_Masks.push_back(mask);
    ApplyClipState();
}

void Canvas2D::PopMask() {
    if (m_Masks.empty()) {
        Log::Error("Canvas2D::PopMask without a pushed mask");
        return;
    }
    Flush();
    const Mask mask = m_Masks.back();
    // Must come before pop_back: the pixels to lower hold the depth that still includes this mask.
    if (Gpu::available() && m_InFrame) DrawMaskShape(mask, false);
    m_Masks.pop_back();
    ApplyClipState();
}

// Draws a 3D model between the quads, cut to `clip` and the canvas clip, with a depth buffer of
// its own inside that area. It is recorded before the GL checks, then leaves the canvas's vertex
// array and clip state as the next batch expects them.
void Canvas2D::DrawMeshInRect(const Mesh& mesh, const Material& material, const glm::mat4& canvasFromMesh,
                              const Rect& clip) {
    if (!m_InFrame) {
        Log::Error("Canvas2D: DrawMeshInRect outside Begin/End");
        return;
    }
    // Quads added earlier have to lie beneath the mesh.
    Flush();
    const Rect area = Rect::Intersect(currentClipRect(), clip);
    if (area.empty()) {
        ++m_Stats.clippedAway;
        return;
    }
    ++m_Stats.meshes;
    if (m_Recording && !m_Recording->finished) {
        Recording::Step step;
        step.mesh = true;
        step.clipped = !m_Clips.empty();
        if (step.clipped) step.clip = m_Clips.back();
        step.fade = currentFade();
        // The step outlives this call, so it keeps its own mesh and material instead of the
        // caller's references.
        step.meshCopy = std::make_shared<Mesh>(mesh);
        step.material = material.Clone();
        step.canvasFromMesh = canvasFromMesh;
        step.meshClip = clip;
        if (!m_Masks.empty()) m_Recording->keepable = false;
        m_Recording->steps.push_back(std::move(step));
    }
    Shader* shader = material.shader();
    if (!Gpu::available() || !shader || !shader->Bind() || !mesh.BindForDraw()) return;
    // Set before the clear so that only this area's depth is wiped. Each mesh starts with clear
    // depth, so it covers earlier ones whatever their z; the depth mask must be on or the clear
    // does nothing.
    glEnable(GL_SCISSOR_TEST);
    Scissor(area);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // z in pixels, larger is farther: a left-handed box deep enough for any model in a card.
    const glm::mat4 proj = glm::orthoLH_NO(0.0f, static_cast<float>(m_Width), 0.0f, static_cast<float>(m_Height),
                                           -100000.0f, 100000.0f);
    mesh.BindForDraw();
    glUniformMatrix4fv(shader->UniformLocation("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(proj));
    glUniformMatrix4fv(shader->UniformLocation("u_Model"), 1, GL_FALSE, glm::value_ptr(canvasFromMesh));
    material.ApplyUniforms();
    const GLint fadeAt = shader->UniformLocation("u_Fade");
    // A shader without u_Fade reports -1 and is simply drawn unfaded.
    if (fadeAt >= 0) glUniform4fv(fadeAt, 1, glm::value_ptr(currentFade()));
    // Such a shader compares with the material's own _StencilMask value, which takes the place of
    // the canvas mask depth.
    if (shader->state().stencilEqualsMask) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, material.GetInt("_StencilMask"), 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else if (!m_Masks.empty()) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, maskDepth(), 0xFF);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto count = static_cast<GLsizei>(mesh.GetIndices(s).size());
        if (count)
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(mesh.IndexOffsetBytes(s)));
    }
    glDisable(GL_DEPTH_TEST);
    // The same program draws the 3D scene, which never fades.
    if (fadeAt >= 0) glUniform4f(fadeAt, 0.0f, 0.0f, 0.0f, 0.0f);
    // The mesh bound its own vertex array and narrowed the scissor to `area`; both go back to the
    // canvas's.
    glBindVertexArray(m_Vao);
    ApplyClipState();
}

void Canvas2D::DrawFrostedBackdrop(const Rect& rect, float amount, const glm::vec4& tint) {
    if (!m_InFrame) {
        Log::Error("Canvas2D: DrawFrostedBackdrop outside Begin/End");
        return;
    }
    // The blur reads the framebuffer, so everything queued so far has to be in it.
    Flush();
    const Rect area = Rect::Intersect(currentClipRect(), rect);
    if (area.empty() || tint.a <= 0.0f) {
        ++m_Stats.clippedAway;
        return;
    }
    ++m_Stats.backdrops;
    if (m_Recording && !m_Recording->finished) m_Recording->keepable = false;
    if (!Gpu::available()) return;
    if (!m_Blur) m_Blur = std::make_unique<BlurPipeline>();
    const unsigned blurred = m_Blur->BlurFramebuffer(m_Width, m_Height, 3, 3, std::clamp(amount, 0.0f, 1.0f));
    if (!blurred) return;
    // The wrapper is made once and then pointed at the current result, as the pipeline may remake
    // its targets at another size or name.
    if (!m_Backdrop) m_Backdrop = Texture::WrapGl(blurred, m_Blur->reducedWidth(), m_Blur->reducedHeight(), false);
    m_Backdrop->Rewrap(blurred, m_Blur->reducedWidth(), m_Blur->reducedHeight());
    std::array<glm::vec2, 4> corners = Corners(rect);
    std::array<glm::vec2, 4> uvs;
    // UVs come from the place on screen, so the blurred picture lines up with what is behind it at
    // any reduced size: x = 270 on a width of 1080 gives 0.25.
    for (int i = 0; i < 4; ++i) uvs[i] = corners[i] / glm::vec2(static_cast<float>(m_Width), static_cast<float>(m_Height));
    --m_Stats.quads;  // the backdrop is counted as a backdrop, not a quad
    AppendQuad(corners, m_Backdrop.get(), uvs, tint);
    // Drawn at once because the blurred texture holds only until the next blur; a second backdrop
    // would overwrite it first.
    Flush();
}

// Asks for the next frame, from its Begin on, and drops a recording not yet taken.
void Canvas2D::StartRecording() {
    m_RecordNext = true;
    m_Recording.reset();
}

// Call it after End. It hands the recording over, so a second call gives null, and one that is
// unfinished or not keepable is dropped.
std::shared_ptr<Canvas2D::Recording> Canvas2D::TakeRecording() {
    auto recording = std::move(m_Recording);
    if (!recording || !recording->finished || !recording->keepable) return nullptr;
    return recording;
}

// Draws a recorded frame's steps again in their order, each under its recorded clip and fade
// instead of the ones now pushed. Positions are canvas pixels, so the result fits only a canvas of
// the size it was recorded at.
void Canvas2D::Replay(const Recording& recording) {
    if (!m_InFrame || !Gpu::available()) return;
    Flush();
    Shader* shader = Shader::Find(kUiShaderName);
    if (!shader) return;
    auto& r = const_cast<Recording&>(recording);
    // True on the first replay and after a context change. The vertices stay in the recording, so
    // the buffers can be built again.
    if (r.generation != Gpu::contextGeneration()) {
        // The quads go into static buffers once.
        r.generation = Gpu::contextGeneration();
        glGenVertexArrays(1, &r.vao);
        glGenBuffers(1, &r.vbo);
        glGenBuffers(1, &r.ibo);
        glBindVertexArray(r.vao);
        glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.vertices.size() * sizeof(Vertex)), r.vertices.data(), GL_STATIC_DRAW);
        std::vector<std::uint32_t> indices;
        for (std::uint32_t q = 0; q < r.vertices.size() / 4; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        SetVertexLayout();
    }
    const glm::mat4 proj = glm::ortho(0.0f, static_cast<float>(m_Width), 0.0f, static_cast<float>(m_Height), -1.0f, 1.0f);
    // The loop overwrites both stacks so that ApplyClipState and DrawMeshInRect see the recorded
    // state; the caller's are put back afterwards.
    const std::vector<Rect> clips = m_Clips;
    const std::vector<glm::vec4> fades = m_Fades;
    for (const Recording::Step& step : r.steps) {
        m_Clips.clear();
        m_Fades.assign(1, step.fade);
        if (step.clipped) m_Clips.push_back(step.clip);
        if (step.mesh) {
            DrawMeshInRect(*step.meshCopy, *step.material, step.canvasFromMesh, step.meshClip);
            continue;
        }
        // Bound again for every run of quads, since a mesh step switches the program and the
        // vertex array.
        if (!shader->Bind()) break;
        glBindVertexArray(r.vao);
        glUniformMatrix4fv(shader->UniformLocation("u_ViewProj"), 1, GL_FALSE, glm::value_ptr(proj));
        glUniform1f(shader->UniformLocation("u_AlphaCutoff"), -1.0f);
        glUniform4fv(shader->UniformLocation("u_Fade"), 1, glm::value_ptr(step.fade));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, step.texture);
        ApplyClipState();
        // The last argument is a byte offset into the index buffer: a batch starting at quad 3
        // begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, step.quads * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(step.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++m_Stats.batches;
    }
    m_Clips = clips;
    m_Fades = fades;
    glBindVertexArray(m_Vao);
    ApplyClipState();
}

}  // namespace engine
