#include "engine/render/CameraBlur.h"

#include "engine/render/GlApi.h"

#include "engine/render/BlurPipeline.h"
#include "engine/render/Gpu.h"

namespace engine {

CameraBlur::CameraBlur() = default;

// Copies settings only: the copy starts without a target or pipeline, so two components never
// delete the same GL names.
CameraBlur::CameraBlur(const CameraBlur& other)
    : Component(other), passes(other.passes), kernelSize(other.kernelSize), blurAmount(other.blurAmount),
      blurMaterial(other.blurMaterial) {}

CameraBlur::~CameraBlur() { ReleaseTarget(); }

bool CameraBlur::blurring() const { return isActiveAndEnabled() && blurAmount > 0.0f && passes > 0; }

void CameraBlur::ReleaseTarget() {
    // Names from an earlier context are only forgotten, since deleting them could hit new objects
    // that got the same numbers.
    if (m_Fbo && Gpu::available() && m_Generation == Gpu::contextGeneration()) {
        glDeleteFramebuffers(1, &m_Fbo);
        glDeleteTextures(1, &m_Color);
        glDeleteRenderbuffers(1, &m_DepthStencil);
    }
    m_Fbo = m_Color = m_DepthStencil = 0;
    m_Width = m_Height = 0;
}

bool CameraBlur::BeginCapture(int width, int height) {
    if (!Gpu::available() || width <= 0 || height <= 0) return false;
    // After a context change the old names mean nothing, so they are zeroed without a delete and
    // the block below builds afresh.
    if (m_Generation != Gpu::contextGeneration()) {
        m_Fbo = m_Color = m_DepthStencil = 0;
        m_Width = m_Height = 0;
        m_Generation = Gpu::contextGeneration();
    }
    if (width != m_Width || height != m_Height || !m_Fbo) {
        ReleaseTarget();
        m_Generation = Gpu::contextGeneration();
        m_Width = width;
        m_Height = height;
        glGenTextures(1, &m_Color);
        glBindTexture(GL_TEXTURE_2D, m_Color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &m_DepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_DepthStencil);
        // The stencil half is there for shaders that test it, such as the one with
        // stencilEqualsMask.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &m_Fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthStencil);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Zeroes the names and size too, so the next call tries again instead of using a
            // half-built target.
            ReleaseTarget();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glViewport(0, 0, width, height);
    return true;
}

void CameraBlur::EndCapture(unsigned outputFramebuffer, int x, int y, int width, int height) {
    if (!Gpu::available() || !m_Fbo) return;
    if (!m_Pipeline) m_Pipeline = std::make_unique<BlurPipeline>();
    const unsigned blurred = m_Pipeline->BlurTexture(m_Color, m_Width, m_Height, passes, kernelSize, blurAmount);
    glBindFramebuffer(GL_FRAMEBUFFER, outputFramebuffer);
    glViewport(x, y, width, height);
    // The camera's draw may have left these on; any of them could cut or mix the full-viewport
    // picture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    // Small amounts fade the blur in over the sharp picture, so a tween from 0 has no jump.
    m_Pipeline->Composite(blurred, m_Color, blurAmount * 4.0f);
}

}  // namespace engine
