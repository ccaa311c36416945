#include "tools/picture/RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <glm/common.hpp>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Paths.h"
#ifdef SHARDLANDS_SCALED_JPEG
#include "tools/picture/JpegDecode.h"
#endif
#include "tools/picture/JpegInfo.h"

namespace picture {
namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// The width is widened before multiplying so that the pixel count isn't computed in int.
RasterImage::RasterImage(int width, int height, glm::vec4 fill)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<std::size_t>(width) * height, fill) {}

std::optional<std::string> RasterImage::ReadSvgText(const std::filesystem::path& file, std::string* error) {
    // Pictures are small drawings that declare no XML entities: a file that does could expand to
    // gigabytes while it is read, so it is refused before the SVG reader sees it. Only a regular
    // file is read, without waiting (not a FIFO, not /dev/stdin).
    std::string text, why;
    switch (engine::ReadRegularFile(file, kMaxSvgBytes, text, why)) {
        case engine::FileReadResult::Ok: break;
        case engine::FileReadResult::TooLarge:
            if (error) *error = file.string() + ": the SVG is larger than " + std::to_string(kMaxSvgBytes) + " bytes, the most that is read";
            return std::nullopt;
        default:
            if (error) *error = file.string() + ": cannot read the SVG (" + (why.empty() ? "no such file" : why) + ")";
            return std::nullopt;
    }
    if (text.find("<!ENTITY") != std::string::npos) {
        if (error) *error = file.string() + ": the SVG declares XML entities, which pictures never need; it is not read";
        return std::nullopt;
    }
    return text;
}

std::optional<RasterImage> RasterImage::Load(const std::filesystem::path& file, int svgSize, int maxSize, std::string* error) {
    const std::string ext = Lower(file.extension().string());
    if (ext == ".svg") return LoadSvg(file, svgSize, error);
    // Photos come with any name ("IMG_0042.JPG", a download without an extension): the first bytes
    // tell the kind, the extension only when they tell nothing.
    unsigned char magic[4] = {0, 0, 0, 0};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot open the file";
        return std::nullopt;
    }
    // A file shorter than four bytes leaves the rest of magic at zero, so the comparisons below
    // still read defined values.
    in.read(reinterpret_cast<char*>(magic), sizeof magic);
    const bool png = magic[0] == 0x89 && magic[1] == 'P' && magic[2] == 'N' && magic[3] == 'G';
    const bool jpeg = magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
    // Content beats the extension: JPEG bytes named "a.png" go to LoadJpeg, and PNG bytes named
    // "a.jpg" fall through to the PNG line. A .jpg with neither signature still goes to LoadJpeg,
    // which can then give a JPEG-specific error.
    if (jpeg || (!png && (ext == ".jpg" || ext == ".jpeg"))) return LoadJpeg(file, maxSize, error);
    if (png || ext == ".png") return LoadStb(file, "PNG", kMaxPngSide, static_cast<long long>(kMaxPngSide) * kMaxPngSide, maxSize, error);
    if (error) *error = file.string() + ": not a PNG, JPEG or SVG file";
    return std::nullopt;
}

std::optional<RasterImage> RasterImage::LoadPng(const std::filesystem::path& file, std::string* error) {
    // The shrink limit equals the largest side accepted, so a PNG within the limits keeps its full
    // size.
    return LoadStb(file, "PNG", kMaxPngSide, static_cast<long long>(kMaxPngSide) * kMaxPngSide, kMaxPngSide, error);
}

std::optional<RasterImage> RasterImage::LoadJpeg(const std::filesystem::path& file, int maxSize, std::string* error) {
    // The whole file is read once: the orientation and the end marker come from its bytes.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        if (error) *error = file.string() + ": cannot open the file";
        return std::nullopt;
    }
    constexpr std::uintmax_t kMaxJpegBytes = 64u << 20;
    if (size > kMaxJpegBytes) {
        if (error) *error = file.string() + ": the JPEG is " + std::to_string(size) + " bytes; at most " + std::to_string(kMaxJpegBytes) + " are read";
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        if (error) *error = file.string() + ": cannot read the file";
        return std::nullopt;
    }
    if (const int scans = JpegScanCount(bytes); scans > kMaxJpegScans) {
        if (error) *error = file.string() + ": the JPEG has " + std::to_string(scans) + " scans; at most " + std::to_string(kMaxJpegScans) + " are decoded";
        return std::nullopt;
    }
    // A cut-off file decodes to a picture whose lower part is grey: refuse it instead.
    if (!JpegLooksWhole(bytes)) {
        if (error) *error = file.string() + ": the JPEG is cut off (it has no end marker)";
        return std::nullopt;
    }
    // A small file may claim a huge picture: its size is checked before anything is decoded.
    const std::string name = file.string();
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) &&
        !SizeAccepted(name, "JPEG", w, h, kMaxPhotoSide, kMaxPhotoPixels, error))
        return std::nullopt;
#ifdef SHARDLANDS_SCALED_JPEG
    std::string why;
    // Decoded at the smallest scale that still gives maxSize pixels on the longer side, then
    // box-filtered the rest of the way.
    std::optional<DecodedJpeg> decoded = DecodeJpeg(bytes, maxSize, &why);
    if (!decoded) {
        if (error) *error = name + ": cannot read the JPEG (" + why + ")";
        return std::nullopt;
    }
    return FromRgba8(decoded->rgba.data(), decoded->width, decoded->height, maxSize).Oriented(JpegOrientation(bytes));
#else
    std::optional<RasterImage> image = LoadStb(file, "JPEG", kMaxPhotoSide, kMaxPhotoPixels, maxSize, error, &bytes);
    if (!image) return image;
    return image->Oriented(JpegOrientation(bytes));
#endif
}

bool RasterImage::SizeAccepted(const std::string& name, const char* kind, int w, int h, int maxSide, long long maxPixels,
                               std::string* error) {
    if (w > maxSide || h > maxSide || static_cast<long long>(w) * h > maxPixels) {
        if (error) {
            *error = name + ": the " + kind + " is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
                     std::to_string(maxSide) + " on a side";
            if (maxPixels < static_cast<long long>(maxSide) * maxSide) *error += " and " + std::to_string(maxPixels / 1'000'000) + " million in all";
            *error += " is read";
        }
        return false;
    }
    if (w < kMinSide || h < kMinSide) {
        if (error)
            *error = name + ": the " + kind + " is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; a picture needs at least " +
                     std::to_string(kMinSide) + " on a side";
        return false;
    }
    return true;
}

std::optional<RasterImage> RasterImage::LoadStb(const std::filesystem::path& file, const char* kind, int maxSide,
                                                long long maxPixels, int maxSize, std::string* error,
                                                const std::vector<unsigned char>* bytes) {
    int w = 0, h = 0, channels = 0;
    const std::string name = file.string();
    const auto info = [&] {
        return bytes ? stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels)
                     : stbi_info(name.c_str(), &w, &h, &channels);
    };
    // A small file may claim a huge picture: its size is checked before anything is decoded.
    if (info() && !SizeAccepted(name, kind, w, h, maxSide, maxPixels, error)) return std::nullopt;
    unsigned char* data = bytes ? stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels, 4)
                                : stbi_load(name.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = name + ": cannot read the " + kind + " (" + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    RasterImage image = FromRgba8(data, w, h, maxSize);
    stbi_image_free(data);
    return image;
}

RasterImage RasterImage::FromRgba8(const unsigned char* data, int width, int height, int maxSize) {
    const int longer = std::max(width, height);
    // Never below 1, so small pictures are not enlarged; a maxSize of 0 or less means no
    // shrinking. A 6000 x 4000 photo with maxSize 1000 gets factor 6 and becomes 1000 x 666.
    // Working from bytes spares a full-size float copy: 24 million pixels take 96 MB as RGBA bytes
    // but 384 MB as vec4.
    const double factor = longer > maxSize && maxSize > 0 ? static_cast<double>(longer) / maxSize : 1.0;
    const int w = std::max(1, static_cast<int>(width / factor)), h = std::max(1, static_cast<int>(height / factor));
    RasterImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The box of source pixels behind this output pixel. It is at least one pixel wide, so
            // n can't be 0, and it is cut at the picture's edge because rounding could carry it
            // past. At factor 1 it is exactly one pixel.
            const int x0 = static_cast<int>(x * factor), x1 = std::min(width, std::max(x0 + 1, static_cast<int>((x + 1) * factor)));
            const int y0 = static_cast<int>(y * factor), y1 = std::min(height, std::max(y0 + 1, static_cast<int>((y + 1) * factor)));
            // Averaged in premultiplied form so that transparent pixels lend no colour.
            std::uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const unsigned char* p = data + (static_cast<std::size_t>(sy) * width + sx) * 4;
                    r += p[0] * p[3];
                    g += p[1] * p[3];
                    b += p[2] * p[3];
                    a += p[3];
                }
            glm::vec4 c(0.0f);
            // Colour is divided by the summed alpha, alpha by the pixel count. One opaque red and
            // one clear pixel give r = 65025 and a = 255, so red is 65025 / (255 * 255) = 1 and
            // alpha is 255 / (255 * 2) = 0.5.
            if (a > 0) c = glm::vec4(static_cast<float>(r) / (255.0f * a), static_cast<float>(g) / (255.0f * a),
                                     static_cast<float>(b) / (255.0f * a), static_cast<float>(a) / (255.0f * n));
            out.At(x, y) = c;
        }
    return out;
}

// Walks the output and looks up the source pixel for each place, so no output pixel is missed or
// written twice. For 5 to 8 the sides are exchanged, so dx runs below H and dy below W, which
// keeps sx and sy in range.
RasterImage RasterImage::Oriented(int o) const {
    if (o < 2 || o > 8) return *this;
    const bool swaps = o >= 5;   // 5 to 8 turn the picture a quarter
    RasterImage out(swaps ? m_Height : m_Width, swaps ? m_Width : m_Height);
    const int W = m_Width, H = m_Height;
    for (int dy = 0; dy < out.m_Height; ++dy)
        for (int dx = 0; dx < out.m_Width; ++dx) {
            int sx = dx, sy = dy;
            switch (o) {
                case 2: sx = W - 1 - dx; break;                       // mirrored
                case 3: sx = W - 1 - dx; sy = H - 1 - dy; break;      // upside down
                case 4: sy = H - 1 - dy; break;                       // mirrored upside down
                case 5: sx = dy; sy = dx; break;                      // mirrored, a quarter turn
                // In a 3 x 2 picture, output (0, 0) takes source (0, 1): the bottom left corner
                // moves to the top left.
                case 6: sx = dy; sy = H - 1 - dx; break;              // shown a quarter turn clockwise
                // Mirrored about the other diagonal than 5: output (0, 0) takes the bottom right
                // corner.
                case 7: sx = W - 1 - dy; sy = H - 1 - dx; break;
                case 8: sx = W - 1 - dy; sy = dx; break;              // shown a quarter turn anticlockwise
                default: break;
            }
            out.At(dx, dy) = At(sx, sy);
        }
    return out;
}

bool RasterImage::IsOpaque() const {
    // An exact comparison is enough, because an alpha byte of 255 is loaded as 255 / 255 = 1. An
    // image without pixels counts as opaque.
    return std::all_of(m_Pixels.begin(), m_Pixels.end(), [](const glm::vec4& p) { return p.w >= 1.0f; });
}

bool RasterImage::SavePng(const std::filesystem::path& file) const {
    std::vector<unsigned char> bytes(m_Pixels.size() * 4);
    // Clamping comes first because a value outside 0..1 would not fit in a byte; lround then picks
    // the nearest step, so 0.5 becomes 128.
    for (std::size_t i = 0; i < m_Pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            bytes[i * 4 + c] = static_cast<unsigned char>(std::lround(std::clamp(m_Pixels[i][c], 0.0f, 1.0f) * 255.0f));
    std::error_code ec;
    // ec is not examined: if the folder can't be made, the write below fails and gives false.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return stbi_write_png(file.string().c_str(), m_Width, m_Height, 4, bytes.data(), m_Width * 4) != 0;
}

// The same box filter as FromRgba8, for pixels already held as floats. maxSize must be at least 1
// because the factor is divided by it.
RasterImage RasterImage::Shrunk(int maxSize) const {
    const int longer = std::max(m_Width, m_Height);
    if (longer <= maxSize || longer == 0) return *this;
    const double factor = static_cast<double>(longer) / maxSize;
    const int w = std::max(1, static_cast<int>(m_Width / factor)), h = std::max(1, static_cast<int>(m_Height / factor));
    RasterImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(x * factor), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * factor));
            const int y0 = static_cast<int>(y * factor), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * factor));
            // Average in premultiplied form so that transparent pixels lend no colour.
            glm::vec4 sum(0.0f);
            int n = 0;
            for (int sy = y0; sy < std::min(y1, m_Height); ++sy)
                for (int sx = x0; sx < std::min(x1, m_Width); ++sx, ++n) {
                    const glm::vec4& p = At(sx, sy);
                    sum += glm::vec4(p.x * p.w, p.y * p.w, p.z * p.w, p.w);
                }
            glm::vec4 c = n ? sum / static_cast<float>(n) : glm::vec4(0.0f);
            // The averaged alpha is divided out to get straight colour again: opaque red and a
            // clear pixel average to red 0.5, alpha 0.5, which becomes red 1 at alpha 0.5.
            if (c.w > 0.0f) { c.x /= c.w; c.y /= c.w; c.z /= c.w; }
            out.At(x, y) = c;
        }
    return out;
}

}  // namespace picture
