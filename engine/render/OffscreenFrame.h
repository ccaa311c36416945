#pragma once
// Draws one frame of the render system into an offscreen framebuffer of its own and reads it back,
// for pictures made from a scene rather than shown on screen (the land browser's pictures).
// `supersample` draws at that many times the size and averages each block of pixels down, which
// smooths the edges of flat-coloured geometry. Needs a current GL context: headless it logs an
// error line and gives nothing. The framebuffer bound before is bound again afterwards.
#include <optional>

#include "engine/render/FrameCapture.h"

namespace engine {

class RenderSystem;

std::optional<CapturedFrame> RenderOffscreen(RenderSystem& renderer, int width, int height, int supersample = 1);

// The average of each factor x factor block: a picture `factor` times smaller on each side.
CapturedFrame Downsample(const CapturedFrame& frame, int factor);

}  // namespace engine
