#pragma once
// A picture as pixels: straight (not premultiplied) RGBA, 0..1 per channel, rows from the top.
// The picture tool reads its inputs into one (PNG through stb_image, JPEG through libjpeg-turbo at
// a reduced scale, SVG through librsvg)
// and draws its previews into one. It is a value type owned by whoever made it; it knows nothing of
// triangles or models.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace picture {

class RasterImage;

// An SVG picture being drawn. The desktop draws it at once (librsvg); a page hands it to the
// browser, which draws it (an image element onto a canvas) between frames, so the drawing is
// asked after again until it has finished.
class SvgDrawing {
public:
    // Draws the file with its longer side `size` pixels. The same limits as RasterImage::LoadSvg.
    static std::unique_ptr<SvgDrawing> Start(const std::filesystem::path& file, int size);
    virtual ~SvgDrawing() = default;
    virtual bool Finished() = 0;                                      // drawn, or failed
    virtual std::optional<RasterImage> Take(std::string* error) = 0;  // once finished
};

class RasterImage {
public:
    // What is read at all: a picture is a small drawing. Beyond these the file is refused with an
    // error naming the limit, so a hostile file costs neither minutes nor gigabytes. An SVG that
    // declares XML entities is refused too (entities can expand a small file enormously), and an
    // SVG is drawn from its own bytes alone: nothing it points at outside itself (another file, a
    // FIFO, /dev/stdin) is ever opened. Only regular files are read.
    static constexpr std::uintmax_t kMaxSvgBytes = 8u << 20;
    static constexpr int kMaxPngSide = 8192;
    // Photos are larger: a 24-megapixel camera picture is read (and scaled down at once, in 8-bit
    // form), a header claiming 30,000 x 30,000 is not.
    static constexpr int kMaxPhotoSide = 16384;
    static constexpr long long kMaxPhotoPixels = 64'000'000;
    // A progressive JPEG has about ten scans; each is a pass over the whole picture.
    static constexpr int kMaxJpegScans = 100;
    // Smaller than this on a side there is nothing to cut into pieces.
    static constexpr int kMinSide = 8;

    RasterImage() = default;
    RasterImage(int width, int height, glm::vec4 fill = glm::vec4(0.0f));   // every pixel set to fill

    // Reads a PNG, a JPEG (known by their first bytes, else by the extension) or an SVG (by
    // extension). An SVG is drawn with its longer side svgSize pixels; a PNG or JPEG whose longer
    // side exceeds maxSize is shrunk to it, and a JPEG is turned upright as its EXIF orientation
    // says. nullopt with *error when unreadable, too large or too small.
    static std::optional<RasterImage> Load(const std::filesystem::path& file, int svgSize, int maxSize, std::string* error);
    static std::optional<RasterImage> LoadPng(const std::filesystem::path& file, std::string* error);   // whole size
    static std::optional<RasterImage> LoadJpeg(const std::filesystem::path& file, int maxSize, std::string* error);
    static std::optional<RasterImage> LoadSvg(const std::filesystem::path& file, int size, std::string* error);
    // An SVG file's text when it is within the limits (size, no XML entities); else nullopt with *error.
    static std::optional<std::string> ReadSvgText(const std::filesystem::path& file, std::string* error);

    bool SavePng(const std::filesystem::path& file) const;   // 8-bit RGBA; false when it cannot be written
    RasterImage Shrunk(int maxSize) const;                    // box-filtered copy with longer side <= maxSize
    // The picture as a viewer shows it for an EXIF orientation (1 upright ... 8); 1 and unknown
    // values give a copy.
    RasterImage Oriented(int exifOrientation) const;
    bool IsOpaque() const;                                    // every pixel fully opaque

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const glm::vec4& At(int x, int y) const { return m_Pixels[static_cast<std::size_t>(y) * m_Width + x]; }
    glm::vec4& At(int x, int y) { return m_Pixels[static_cast<std::size_t>(y) * m_Width + x]; }

private:
    // 8-bit RGBA pixels, box-filtered straight down to a longer side of at most maxSize.
    static RasterImage FromRgba8(const unsigned char* data, int width, int height, int maxSize);
    // The picture size is within the limits; else false with *error naming them.
    static bool SizeAccepted(const std::string& name, const char* kind, int w, int h, int maxSide, long long maxPixels,
                             std::string* error);
    static std::optional<RasterImage> LoadStb(const std::filesystem::path& file, const char* kind, int maxSide,
                                              long long maxPixels, int maxSize, std::string* error,
                                              const std::vector<unsigned char>* bytes = nullptr);

    int m_Width = 0;
    int m_Height = 0;
    std::vector<glm::vec4> m_Pixels;
};

}  // namespace picture
