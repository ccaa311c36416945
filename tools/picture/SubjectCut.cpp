#include "tools/picture/SubjectCut.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace picture {
namespace {

glm::vec3 Rgb(const glm::vec4& p) { return {p.x, p.y, p.z}; }

float Median(std::vector<float> values) {
    if (values.empty()) return 0.0f;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

}  // namespace

SubjectCutResult SubjectCut::Apply(RasterImage& image) {
    SubjectCutResult result;
    const int w = image.Width(), h = image.Height();
    if (w < 3 || h < 3) {
        result.reason = "the picture is too small to have a background";
        return result;
    }
    if (!image.IsOpaque()) {
        result.reason = "the picture has transparency of its own";
        return result;
    }

    // The border's pixels and their typical colour (the median per channel resists a subject that
    // touches the edge).
    std::vector<glm::ivec2> border;
    for (int x = 0; x < w; ++x) border.insert(border.end(), {{x, 0}, {x, h - 1}});
    for (int y = 1; y < h - 1; ++y) border.insert(border.end(), {{0, y}, {w - 1, y}});
    std::vector<float> channel[3];
    for (const glm::ivec2& p : border)
        for (int c = 0; c < 3; ++c) channel[c].push_back(image.At(p.x, p.y)[c]);
    const glm::vec3 background(Median(channel[0]), Median(channel[1]), Median(channel[2]));

    // How far the border strays from that colour: a lit wall shades off, noise speckles. The
    // tolerance follows what the plain part of the border shows, within sensible bounds.
    std::vector<float> distances;
    distances.reserve(border.size());
    for (const glm::ivec2& p : border) distances.push_back(glm::distance(Rgb(image.At(p.x, p.y)), background));
    std::vector<float> sorted = distances;
    std::sort(sorted.begin(), sorted.end());
    const float typical = sorted[static_cast<std::size_t>(sorted.size() * 0.6)];
    const float tolerance = std::clamp(typical * 2.5f + 0.05f, 0.08f, 0.22f);
    const auto plain = static_cast<double>(std::count_if(distances.begin(), distances.end(), [&](float d) { return d <= tolerance; }));
    if (plain < kPlainBorder * static_cast<double>(border.size())) {
        result.reason = "the border is not one plain colour";
        return result;
    }

    // The background is what the border reaches through pixels of about its colour, stepping only
    // between neighbours that are close to each other too (a soft shadow does not carry the fill
    // into the subject).
    std::vector<std::uint8_t> isBackground(static_cast<std::size_t>(w) * h, 0);
    std::deque<glm::ivec2> open;
    const auto index = [w](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
    const auto closeToBackground = [&](int x, int y) { return glm::distance(Rgb(image.At(x, y)), background) <= tolerance; };
    for (std::size_t i = 0; i < border.size(); ++i)
        if (distances[i] <= tolerance && !isBackground[index(border[i].x, border[i].y)]) {
            isBackground[index(border[i].x, border[i].y)] = 1;
            open.push_back(border[i]);
        }
    const float step = std::max(0.06f, tolerance * 0.5f);
    std::size_t count = open.size();
    while (!open.empty()) {
        const glm::ivec2 p = open.front();
        open.pop_front();
        const glm::vec3 here = Rgb(image.At(p.x, p.y));
        const glm::ivec2 next[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const glm::ivec2& q : next) {
            if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h || isBackground[index(q.x, q.y)]) continue;
            if (!closeToBackground(q.x, q.y) || glm::distance(Rgb(image.At(q.x, q.y)), here) > step) continue;
            isBackground[index(q.x, q.y)] = 1;
            open.push_back(q);
            ++count;
        }
    }

    const double share = 1.0 - static_cast<double>(count) / (static_cast<double>(w) * h);
    if (share < kMinSubject) {
        result.reason = "nothing stands out from the background";
        return result;
    }
    if (share > kMaxSubject) {
        result.reason = "the background is too thin to cut away";
        return result;
    }

    // Transparent background, and a soft edge: each pixel's alpha is the share of subject in its
    // 3 x 3 neighbourhood, so the outline is not a staircase.
    RasterImage cut = image;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int subject = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    ++n;
                    subject += isBackground[index(sx, sy)] ? 0 : 1;
                }
            const float alpha = isBackground[index(x, y)] ? 0.0f : static_cast<float>(subject) / static_cast<float>(n);
            cut.At(x, y).w = alpha;
        }
    image = std::move(cut);
    result.cut = true;
    result.subjectShare = share;
    return result;
}

}  // namespace picture
