#include "tools/picture/PictureSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace picture {

std::string PictureSvgText(const engine::PictureModel& model) {
    constexpr double kSide = 512.0;
    const glm::vec3 lo = model.BoundsMin(), hi = model.BoundsMax();
    const double w = std::max(1e-6, static_cast<double>(hi.x - lo.x)), h = std::max(1e-6, static_cast<double>(hi.y - lo.y));
    const double scale = kSide / std::max(w, h);
    char line[400];
    std::snprintf(line, sizeof line,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.2f %.2f\">\n",
                  std::ceil(w * scale), std::ceil(h * scale), w * scale, h * scale);
    std::string out = line;
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const engine::PictureTriangle& t : model.triangles) {
        const glm::vec4 c = (t.colors[0] + t.colors[1] + t.colors[2]) / 3.0f;
        double p[6];
        for (int k = 0; k < 3; ++k) {
            p[2 * k] = (t.positions[k].x - lo.x) * scale;
            p[2 * k + 1] = (hi.y - t.positions[k].y) * scale;
        }
        // The outline in the same colour closes the hairline gaps between neighbours.
        std::snprintf(line, sizeof line,
                      "<polygon points=\"%.2f,%.2f %.2f,%.2f %.2f,%.2f\" fill=\"#%02x%02x%02x\" stroke=\"#%02x%02x%02x\" "
                      "stroke-width=\"0.6\" stroke-linejoin=\"round\"%s/>\n",
                      p[0], p[1], p[2], p[3], p[4], p[5], channel(c.r), channel(c.g), channel(c.b), channel(c.r), channel(c.g),
                      channel(c.b), c.a < 1.0f ? (" opacity=\"" + std::to_string(std::clamp(c.a, 0.0f, 1.0f)).substr(0, 5) + "\"").c_str() : "");
        out += line;
    }
    out += "</svg>\n";
    return out;
}

}  // namespace picture
