/*
 * Rasterises model triangles on the CPU into a RasterImage, one flat colour per triangle. Render
 * gives one model the whole image; Sheet lays out a grid, paints each cell's background, passes
 * the cell's corner and size to DrawModel and has DrawText write the label underneath. DrawModel
 * clips to the square it is given, so a model can't spill into a neighbouring cell. There is no
 * depth test or blending: triangles are written in the model's order and a later one replaces an
 * earlier one.
 */
#include "tools/picture/PicturePreview.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/geometric.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace picture {
namespace {

const glm::vec4 kBackground(0.93f, 0.93f, 0.91f, 1.0f);
constexpr float kView = 2.15f;   // half the width of the drawn area, in world units

// With size 430 the scale is 430 / 4.3 = 100 pixels per world unit, so the world's origin lands
// 215 pixels from the left and top of the square. World y grows upwards while rows grow downwards,
// so y is subtracted from kView.
void DrawModel(RasterImage& image, int left, int top, int size, const engine::PictureModel& model, bool edges) {
    const float scale = size / (2.0f * kView);
    for (const engine::PictureTriangle& t : model.triangles) {
        glm::vec2 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = glm::vec2(left + (t.positions[k].x + kView) * scale, top + (kView - t.positions[k].y) * scale);
        // Twice the signed area. Its sign is the winding, which turns the side distances below the
        // right way round; at zero there is no winding and nothing to fill.
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
        if (area == 0.0f) continue;
        // The bounding box is cut to the square here and to the image in the loops, since At
        // checks no bounds.
        const int x0 = std::max(left, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        const int x1 = std::min(left + size - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        const int y0 = std::max(top, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        const int y1 = std::min(top + size - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        const glm::vec4 colour = (t.colors[0] + t.colors[1] + t.colors[2]) / 3.0f;
        for (int y = std::max(y0, 0); y <= std::min(y1, image.Height() - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, image.Width() - 1); ++x) {
                const glm::vec2 q(x + 0.5f, y + 0.5f);
                // Signed distances to the three sides, positive inside whatever the winding.
                float nearest = 1e9f;
                bool inside = true;
                for (int k = 0; k < 3; ++k) {
                    const glm::vec2 a = p[k], b = p[(k + 1) % 3];
                    const float len = glm::length(b - a);
                    const float dist = ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / len * (area > 0 ? 1.0f : -1.0f);
                    if (dist < 0.0f) { inside = false; break; }
                    nearest = std::min(nearest, dist);
                }
                if (!inside) continue;
                glm::vec4 c = colour;
                // nearest is in pixels, so the dark band along the inside of each side stays 0.8
                // pixels wide at any scale.
                if (edges && nearest < 0.8f) c = glm::vec4(glm::vec3(c) * 0.55f, 1.0f);
                image.At(x, y) = glm::vec4(glm::vec3(c), 1.0f);
            }
    }
}

void DrawText(RasterImage& image, float x, float y, const std::string& text, float scale) {
    // A quad takes four 16-byte vertices, 64 bytes, so 300 bytes leave room for four quads per
    // character. The buffer size passed below limits what gets written.
    std::vector<char> buffer(text.size() * 300 + 64);
    std::string copy = text;
    unsigned char black[4] = {20, 20, 20, 255};
    const int quads = stb_easy_font_print(0.0f, 0.0f, copy.data(), black, buffer.data(), static_cast<int>(buffer.size()));
    for (int i = 0; i < quads; ++i) {
        const float* v = reinterpret_cast<const float*>(buffer.data() + i * 64);
        // Each vertex is 16 bytes (x, y, z, colour); corners 0 and 2 span the quad.
        const float qx0 = v[0], qy0 = v[1], qx1 = v[8], qy1 = v[9];
        for (int py = static_cast<int>(y + qy0 * scale); py < static_cast<int>(y + qy1 * scale); ++py)
            for (int px = static_cast<int>(x + qx0 * scale); px < static_cast<int>(x + qx1 * scale); ++px)
                if (px >= 0 && py >= 0 && px < image.Width() && py < image.Height()) image.At(px, py) = glm::vec4(0.08f, 0.08f, 0.08f, 1.0f);
    }
}

}  // namespace

RasterImage PicturePreview::Render(const engine::PictureModel& model, int size, bool edges) {
    RasterImage image(size, size, kBackground);
    DrawModel(image, 0, 0, size, model, edges);
    return image;
}

RasterImage PicturePreview::Sheet(const std::vector<std::pair<std::string, engine::PictureModel>>& models, int cell, int columns) {
    columns = std::max(columns, 1);
    // Rounds up so that a part-filled last row counts: 9 models in 4 columns give (9 + 3) / 4 = 3
    // rows.
    const int rows = (static_cast<int>(models.size()) + columns - 1) / columns;
    const int label = 28;
    RasterImage image(columns * cell, std::max(rows, 1) * (cell + label), glm::vec4(1.0f));
    for (std::size_t i = 0; i < models.size(); ++i) {
        // With 4 columns and 200-pixel cells, model 5 goes to column 1, row 1: left 200, top 228.
        const int left = static_cast<int>(i % columns) * cell, top = static_cast<int>(i / columns) * (cell + label);
        for (int y = top + 2; y < top + cell - 2; ++y)
            for (int x = left + 2; x < left + cell - 2; ++x) image.At(x, y) = kBackground;
        DrawModel(image, left, top, cell, models[i].second, false);
        DrawText(image, static_cast<float>(left + 6), static_cast<float>(top + cell + 4),
                 models[i].first + " (" + std::to_string(models[i].second.triangles.size()) + ")", 2.0f);
    }
    return image;
}

}  // namespace picture
