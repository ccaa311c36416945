#include "engine/render/FrameCapture.h"

#include "engine/render/GlApi.h"
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Gpu.h"

namespace engine {

std::optional<CapturedFrame> CaptureFramePixels(int x, int y, int width, int height) {
    if (!Gpu::available()) {
        Log::Error("Screen capture: no GL context, nothing has been drawn");
        return std::nullopt;
    }
    if (width <= 0 || height <= 0) {
        Log::Error("Screen capture: empty region");
        return std::nullopt;
    }
    CapturedFrame frame;
    frame.width = width;
    frame.height = height;
    // RGBA is the one format every GL reads back (WebGL 2 and GLES refuse RGB); alpha is dropped.
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (Gpu::CheckError("screen capture")) return std::nullopt;
    // GL's rows start at the bottom; pictures start at the top.
    frame.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* from = bottomUp.data() + static_cast<size_t>(width) * 4 * (height - 1 - r);
        std::uint8_t* to = frame.rgb.data() + static_cast<size_t>(width) * 3 * r;
        for (int c = 0; c < width; ++c, from += 4, to += 3) std::memcpy(to, from, 3);
    }
    return frame;
}

std::optional<CapturedFrame> CaptureFramePixels() {
    // The zero region is never read: this call only logs the missing context and returns empty.
    if (!Gpu::available()) return CaptureFramePixels(0, 0, 0, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return CaptureFramePixels(0, 0, viewport[0] + viewport[2], viewport[1] + viewport[3]);
}

bool WritePng(const std::filesystem::path& path, const CapturedFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0 || frame.rgb.size() != static_cast<size_t>(frame.width) * frame.height * 3) {
        Log::Error("PNG: picture data does not match its size");
        return false;
    }
    std::error_code ec;
    // A folder that cannot be made is not reported here; the write below then fails and logs the
    // path.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.string().c_str(), frame.width, frame.height, 3, frame.rgb.data(), frame.width * 3)) {
        Log::Error("PNG: cannot write " + path.string());
        return false;
    }
    return true;
}

std::optional<CapturedFrame> CapturePresentedFrame(int width, int height) {
    if (!Gpu::available()) return CaptureFramePixels(0, 0, 0, 0);
    GLint readFbo = 0, readBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
    auto frame = CaptureFramePixels(0, 0, width, height);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    return frame;
}

bool CapturePresentedFrameToPng(const std::filesystem::path& path, int width, int height) {
    auto frame = CapturePresentedFrame(width, height);
    return frame && WritePng(path, *frame);
}

bool CaptureFrameToPng(const std::filesystem::path& path) {
    auto frame = CaptureFramePixels();
    return frame && WritePng(path, *frame);
}

}  // namespace engine
