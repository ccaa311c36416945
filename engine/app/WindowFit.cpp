#include "engine/app/WindowFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
bool Contains(const ScreenRect& area, const ScreenRect& r) {
    return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width && r.y + r.height <= area.y + area.height;
}
}  // namespace

WindowPlacement WindowFit::Choose(const std::vector<ScreenRect>& areas, const std::optional<ScreenRect>& remembered,
                                  bool rememberedFullscreen, float aspect) {
    WindowPlacement out;
    out.fullscreen = rememberedFullscreen;
    if (remembered && remembered->width >= 64 && remembered->height >= 64) {
        // The title bar sits above the inner frame: it must be on the display too.
        ScreenRect withTitle = *remembered;
        withTitle.y -= kTitleBarAllowance;
        withTitle.height += kTitleBarAllowance;
        for (const ScreenRect& area : areas) {
            if (!Contains(area, withTitle)) continue;
            out.width = remembered->width;
            out.height = remembered->height;
            out.position = glm::ivec2(remembered->x, remembered->y);
            return out;
        }
    }
    if (areas.empty()) return out;   // nothing known of the screen: the default size, centred
    const ScreenRect& area = areas.front();
    int height = std::max(kMinimumHeight, area.height - kTitleBarAllowance);
    int width = static_cast<int>(std::floor(static_cast<float>(height) * aspect));
    if (width > area.width) {   // a display narrower than it is tall
        width = area.width;
        height = static_cast<int>(std::floor(static_cast<float>(width) / aspect));
    }
    out.width = width;
    out.height = height;
    out.position = glm::ivec2(area.x + (area.width - width) / 2, area.y + kTitleBarAllowance + (area.height - kTitleBarAllowance - height) / 2);
    return out;
}

GameViewport WindowFit::Letterbox(int drawableWidth, int drawableHeight, float aspect) {
    GameViewport v{0, 0, std::max(1, drawableWidth), std::max(1, drawableHeight)};
    if (aspect <= 0.0f) return v;
    const float shape = static_cast<float>(v.width) / static_cast<float>(v.height);
    if (shape > aspect) {   // wider than the game: bars left and right
        const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(v.height) * aspect)));
        v.x = (v.width - width) / 2;
        v.width = width;
    } else if (shape < aspect) {   // taller than the game: bars above and below
        const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(v.width) / aspect)));
        v.y = (v.height - height) / 2;
        v.height = height;
    }
    return v;
}

std::string WindowFit::FormatFrame(const ScreenRect& frame) {
    return std::to_string(frame.x) + "," + std::to_string(frame.y) + "," + std::to_string(frame.width) + "," +
           std::to_string(frame.height);
}

std::optional<ScreenRect> WindowFit::ParseFrame(const std::string& text) {
    ScreenRect r;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &r.x, &r.y, &r.width, &r.height, &end) != 4) return std::nullopt;
    if (r.width <= 0 || r.height <= 0 || r.width > 16384 || r.height > 16384) return std::nullopt;
    return r;
}

}  // namespace engine
