#include "engine/render/BlurPipeline.h"

#include "engine/render/GlApi.h"

#include <algorithm>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Gpu.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

// Saves what the blur changes and puts it back when the blur is done.
struct SavedState {
    GLint drawFbo = 0, readFbo = 0, viewport[4] = {}, program = 0, vao = 0;
    GLboolean scissor = GL_FALSE, stencil = GL_FALSE, blend = GL_FALSE, depth = GL_FALSE;
    SavedState() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        blend = glIsEnabled(GL_BLEND);
        depth = glIsEnabled(GL_DEPTH_TEST);
        // The scissor test clips blits as well as draws, and stencil, depth or blending left on by
        // the caller could alter what the blur draws into its targets.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    }
    ~SavedState() {
        // Drawing and reading framebuffers are put back separately, since the caller may have had
        // two different ones bound.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_SCISSOR_TEST, scissor);
        set(GL_STENCIL_TEST, stencil);
        set(GL_BLEND, blend);
        set(GL_DEPTH_TEST, depth);
    }
};

}  // namespace

BlurPipeline::~BlurPipeline() { Release(); }

void BlurPipeline::Release() {
    // Names are deleted only in the context that made them. After a context change the same
    // numbers may belong to someone else's objects, so they are just forgotten.
    if (Gpu::available() && m_Generation == Gpu::contextGeneration()) {
        glDeleteFramebuffers(4, m_Fbo);
        glDeleteTextures(4, m_Tex);
        if (m_ReadFbo) glDeleteFramebuffers(1, &m_ReadFbo);
        if (m_ResolveFbo) glDeleteFramebuffers(1, &m_ResolveFbo);
        if (m_ResolveTex) glDeleteTextures(1, &m_ResolveTex);
        if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
    }
    std::fill(std::begin(m_Fbo), std::end(m_Fbo), 0u);
    std::fill(std::begin(m_Tex), std::end(m_Tex), 0u);
    m_ReadFbo = m_Vao = 0;
    m_ResolveFbo = m_ResolveTex = 0;
    // A zero size makes the next EnsureTargets build everything anew.
    m_SourceWidth = m_SourceHeight = 0;
}

// Makes the targets fit a source size. It costs little when neither size nor context changed, but
// a rebuild changes the texture and framebuffer bindings, so callers bind their own framebuffers
// afterwards.
void BlurPipeline::EnsureTargets(int width, int height) {
    if (m_Generation != Gpu::contextGeneration()) {
        std::fill(std::begin(m_Fbo), std::end(m_Fbo), 0u);  // names of a context that is gone
        std::fill(std::begin(m_Tex), std::end(m_Tex), 0u);
        m_ReadFbo = m_Vao = 0;
        m_ResolveFbo = m_ResolveTex = 0;
        m_SourceWidth = m_SourceHeight = 0;
        m_Generation = Gpu::contextGeneration();
    }
    if (width == m_SourceWidth && height == m_SourceHeight && m_Fbo[0]) return;
    // Must come before the new size is stored, because Release sets the size to zero.
    Release();
    m_Generation = Gpu::contextGeneration();
    m_SourceWidth = width;
    m_SourceHeight = height;
    // Target 0 is the half-size step, and 1 to 3 are quarter size. A 1080 x 1920 source gives 540
    // x 960 and 270 x 480. The lower limit of 1 keeps very small sources from asking for an empty
    // texture.
    m_W[0] = std::max(1, width / 2);
    m_H[0] = std::max(1, height / 2);
    for (int i = 1; i < 4; ++i) {
        m_W[i] = std::max(1, width / 4);
        m_H[i] = std::max(1, height / 4);
    }
    glGenFramebuffers(4, m_Fbo);
    glGenTextures(4, m_Tex);
    for (int i = 0; i < 4; ++i) {
        glBindTexture(GL_TEXTURE_2D, m_Tex[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_W[i], m_H[i], 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Samples beyond the border repeat the edge pixel; wrapping would bleed colour in from the
        // opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Tex[i], 0);
    }
    glGenFramebuffers(1, &m_ReadFbo);
    // Stays without attributes; it exists because core-profile GL does not draw with no vertex
    // array bound.
    glGenVertexArrays(1, &m_Vao);
}

unsigned BlurPipeline::RunPasses(int passes, int kernelSize, float amount) {
    // Two halvings by linear blits average 2x2 blocks each: a box filter down to a quarter.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Fbo[1]);
    glBlitFramebuffer(0, 0, m_W[0], m_H[0], 0, 0, m_W[1], m_H[1], GL_COLOR_BUFFER_BIT, GL_LINEAR);
    Shader* blur = Shader::Find(kBlurShaderName);
    // Without a usable shader the caller still gets a picture, softened only by the shrinking.
    if (!blur || !blur->Bind()) return m_Tex[1];
    glBindVertexArray(m_Vao);
    glViewport(0, 0, m_W[1], m_H[1]);
    const int stepLoc = blur->UniformLocation("u_Step");
    // Reading starts at target 1, then draws go to 2 and 3 in turn, so a draw never reads the
    // texture it writes. Each pass makes two draws, which means the result always ends up in
    // target 3.
    unsigned src = m_Tex[1];
    int target = 2;
    // The reach follows the picture's height, so the frosted look is the same on every screen
    // (at 1080 x 1920, amount 1 and three passes of kernel 3 blur by about 40 pixels).
    const float resolution = std::clamp(static_cast<float>(m_H[1]) / 240.0f, 0.5f, 4.0f);
    // A 1080 x 1920 source has a quarter height of 480, so resolution is 2; with amount 1 and
    // kernel size 3, reach is 1 * 3 / 3 * 2 = 2 texels. A negative amount counts as 0.
    const float reach = std::max(0.0f, amount) * static_cast<float>(std::max(1, kernelSize)) / 3.0f * resolution;
    for (int pass = 0; pass < std::max(1, passes); ++pass) {
        // Each pass samples wider than the one before: with a reach of 2 the spacings are 2, 4 and
        // 6 texels.
        const float spacing = reach * (1.0f + pass);
        for (int dir = 0; dir < 2; ++dir) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Fbo[target]);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, src);
            // Texels are divided by the target size to give texture coordinates. Only one axis is
            // non-zero, so two cheap one-way blurs stand in for a full two-way one.
            glUniform2f(stepLoc, dir == 0 ? spacing / m_W[1] : 0.0f, dir == 1 ? spacing / m_H[1] : 0.0f);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            src = m_Tex[target];
            target = target == 2 ? 3 : 2;
        }
    }
    return src;
}

unsigned BlurPipeline::BlurTexture(unsigned sourceTexture, int width, int height, int passes, int kernelSize,
                                   float amount) {
    if (!Gpu::available() || width <= 0 || height <= 0) return 0;
    // Has to be taken before EnsureTargets, which may rebind framebuffers; its destructor restores
    // the state on return, once the passes are done.
    SavedState saved;
    EnsureTargets(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ReadFbo);
    // A texture can be blitted only through a framebuffer, so the source is attached to one kept
    // for reading. Width and height should be the texture's real size, as the blit reads exactly
    // that rectangle.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sourceTexture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Fbo[0]);
    glBlitFramebuffer(0, 0, width, height, 0, 0, m_W[0], m_H[0], GL_COLOR_BUFFER_BIT, GL_LINEAR);
    return RunPasses(passes, kernelSize, amount);
}

unsigned BlurPipeline::BlurFramebuffer(int width, int height, int passes, int kernelSize, float amount) {
    if (!Gpu::available() || width <= 0 || height <= 0) return 0;
    SavedState saved;
    // The framebuffer the caller is drawing into is the source here. Its name is kept because
    // EnsureTargets may leave another one bound.
    const GLint current = saved.drawFbo;
    // Asked of the framebuffer bound for drawing, so before making targets rebinds it.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    EnsureTargets(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(current));
    if (samples > 0) {
        // A multisampled picture can only be blitted at its own size: resolve it, then reduce.
        if (!m_ResolveFbo) {
            // Made on the first multisampled source only. Release drops it when the size changes,
            // so an existing one always has the current width and height.
            glGenTextures(1, &m_ResolveTex);
            glBindTexture(GL_TEXTURE_2D, m_ResolveTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glGenFramebuffers(1, &m_ResolveFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFbo);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_ResolveTex, 0);
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // From here the resolved copy is the source, and the shrinking blit below is the same for
        // both cases.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ResolveFbo);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Fbo[0]);
    glBlitFramebuffer(0, 0, width, height, 0, 0, m_W[0], m_H[0], GL_COLOR_BUFFER_BIT, GL_LINEAR);
    return RunPasses(passes, kernelSize, amount);
}

// Needs both shader and GPU, and otherwise draws nothing. It sets neither framebuffer nor viewport
// itself and leaves its own program and textures bound; only the vertex array is put back.
void BlurPipeline::Composite(unsigned blurred, unsigned sharp, float mix) {
    if (!Gpu::available()) return;
    Shader* composite = Shader::Find(kBlitShaderName);
    if (!composite || !composite->Bind()) return;
    if (m_Generation != Gpu::contextGeneration() || !m_Vao) EnsureTargets(std::max(1, m_SourceWidth), std::max(1, m_SourceHeight));
    GLint vao = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glBindVertexArray(m_Vao);
    // The sharp picture goes on unit 1 and the blurred one on unit 0. Unit 0 comes last, so it is
    // the active one afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sharp);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, blurred);
    glUniform1f(composite->UniformLocation("u_Mix"), std::clamp(mix, 0.0f, 1.0f));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(static_cast<GLuint>(vao));
}

}  // namespace engine
