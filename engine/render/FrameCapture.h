#pragma once
// Reading the finished frame back: the default framebuffer (or the one bound for reading) as
// 24-bit RGB, top row first, and saving it as a PNG. Call at the end of a frame, after
// everything has been drawn and before the buffers are swapped (an end-of-frame routine).
// Headless there is no frame: both fail with an error line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct CapturedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;   // width * height * 3 bytes, top row first
    // The pixel at (x, y) with y counted from the bottom like screen points.
    const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3]; }
};

std::optional<CapturedFrame> CaptureFramePixels(int x, int y, int width, int height);   // a region, bottom-left origin
std::optional<CapturedFrame> CaptureFramePixels();                                      // the whole viewport
bool WritePng(const std::filesystem::path& path, const CapturedFrame& frame);           // 24-bit RGB PNG
bool CaptureFrameToPng(const std::filesystem::path& path);                              // whole viewport -> PNG; false on failure
// The frame about to be shown: the default framebuffer's back buffer, width x height from the
// bottom-left, whatever framebuffer or viewport the frame's last steps left bound (both are kept).
std::optional<CapturedFrame> CapturePresentedFrame(int width, int height);
bool CapturePresentedFrameToPng(const std::filesystem::path& path, int width, int height);

}  // namespace engine
