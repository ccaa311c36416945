#include "engine/render/OffscreenFrame.h"

#include "engine/render/GlApi.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Gpu.h"
#include "engine/render/RenderSystem.h"

namespace engine {

CapturedFrame Downsample(const CapturedFrame& frame, int factor) {
    if (factor <= 1) return frame;
    CapturedFrame out;
    // Integer division drops edge pixels that fill no whole block: width 5 at factor 2 gives 2.
    out.width = frame.width / factor;
    out.height = frame.height / factor;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    const int area = factor * factor;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    const size_t row = static_cast<size_t>(y * factor + dy) * frame.width;
                    for (int dx = 0; dx < factor; ++dx) sum += frame.rgb[(row + x * factor + dx) * 3 + c];
                }
                // Adding half the area rounds to nearest instead of down: samples 10, 11, 11, 11
                // sum to 43, and (43 + 2) / 4 gives 11 where 43 / 4 would give 10.
                out.rgb[(static_cast<size_t>(y) * out.width + x) * 3 + c] = static_cast<std::uint8_t>((sum + area / 2) / area);
            }
    return out;
}

std::optional<CapturedFrame> RenderOffscreen(RenderSystem& renderer, int width, int height, int supersample) {
    if (!Gpu::available()) {
        Log::Error("Offscreen frame: no GL context");
        return std::nullopt;
    }
    supersample = std::clamp(supersample, 1, 4);
    const int w = width * supersample, h = height * supersample;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || w > maxSize || h > maxSize) {
        Log::Error("Offscreen frame: size " + std::to_string(w) + " x " + std::to_string(h) + " is not possible here");
        return std::nullopt;
    }
    // What the caller had bound and its viewport come back afterwards: a picture drawn in the
    // middle of a frame must not leave the rest of the frame drawing into a deleted framebuffer.
    GLint previous = 0, previousRead = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint fbo = 0, buffers[2] = {0, 0};
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    std::optional<CapturedFrame> frame;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, w, h);
        renderer.RenderFrame(w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        frame = CaptureFramePixels(0, 0, w, h);
    } else {
        Log::Error("Offscreen frame: the framebuffer is not complete");
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(2, buffers);
    if (frame && supersample > 1) frame = Downsample(*frame, supersample);
    return frame;
}

}  // namespace engine
