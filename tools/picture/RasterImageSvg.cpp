// SVG pictures are drawn by librsvg into a Cairo surface (the desktop build; a page draws them
// with the browser, RasterImageSvgPage.cpp).
#include "tools/picture/RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/common.hpp>
#include <librsvg/rsvg.h>

#include "engine/core/Paths.h"

namespace picture {

std::optional<RasterImage> RasterImage::LoadSvg(const std::filesystem::path& file, int size, std::string* error) {
    // The reader gets the bytes with no file to stand beside, so it loads no outside resource.
    const std::optional<std::string> read = ReadSvgText(file, error);
    if (!read) return std::nullopt;
    const std::string& text = *read;
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &gerror), g_object_unref);
    if (!handle) {
        if (error) *error = file.string() + ": cannot read the SVG (" + (gerror ? gerror->message : "unknown error") + ")";
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    // The longer side gets size pixels; the other keeps the drawing's proportions.
    double w = 0, h = 0;
    int width = size, height = size;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) && w > 0 && h > 0) {
        if (w >= h) height = std::max(1, static_cast<int>(std::lround(size * h / w)));
        else width = std::max(1, static_cast<int>(std::lround(size * w / h)));
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &gerror);
    cairo_destroy(cr);
    if (!drawn) {
        if (error) *error = file.string() + ": cannot draw the SVG (" + (gerror ? gerror->message : "unknown error") + ")";
        if (gerror) g_error_free(gerror);
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_surface_flush(surface);

    // Cairo keeps premultiplied 0xAARRGGBB words; we keep straight colour.
    RasterImage image(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const float a = static_cast<float>((p >> 24) & 255) / 255.0f;
            glm::vec4 c(static_cast<float>((p >> 16) & 255), static_cast<float>((p >> 8) & 255), static_cast<float>(p & 255), 0.0f);
            c = a > 0.0f ? c / (255.0f * a) : glm::vec4(0.0f);
            c = glm::min(c, glm::vec4(1.0f));
            c.w = a;
            image.At(x, y) = c;
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

namespace {

// librsvg draws at once: the drawing is finished when it starts.
class DrawnAtOnce final : public SvgDrawing {
public:
    DrawnAtOnce(const std::filesystem::path& file, int size) : m_Image(RasterImage::LoadSvg(file, size, &m_Error)) {}
    bool Finished() override { return true; }
    std::optional<RasterImage> Take(std::string* error) override {
        if (!m_Image && error) *error = m_Error;
        return std::move(m_Image);
    }

private:
    std::string m_Error;
    std::optional<RasterImage> m_Image;
};

}  // namespace

std::unique_ptr<SvgDrawing> SvgDrawing::Start(const std::filesystem::path& file, int size) {
    return std::make_unique<DrawnAtOnce>(file, size);
}

}  // namespace picture
