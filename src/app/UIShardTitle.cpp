/*
 * Draws the title as flat triangles that share one clock. Play sets m_Time to 0, Update adds the
 * frame's delta until assembled() finds every shard settled, and Draw asks CornersAt for each
 * shard's corners and alpha at that time. When nothing is playing, Draw uses the stored corners as
 * they are, so a title that was never played shows complete.
 */
#include "src/app/UIShardTitle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/Canvas2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuad.h"

SHARDLANDS_REGISTER_COMPONENT(UIShardTitle)

void UIShardTitle::Play() {
    m_Time = 0.0f;
    m_Playing = true;
}

void UIShardTitle::Finish() {
    m_Playing = false;
    m_Time = -1.0f;
}

bool UIShardTitle::assembled() const {
    if (!m_Playing) return true;
    // The shard that starts last decides: with a flight of 1.2 s and a start of 0.5 it settles at
    // 1.7 s. An empty list counts as assembled.
    for (const Shard& s : m_Shards)
        if (m_Time < s.start + flightSeconds) return false;
    return true;
}

std::array<glm::vec2, 3> UIShardTitle::CornersAt(const Shard& s, float seconds, float* alpha) const {
    // Flight progress from 0 to 1: with a start of 0.5 and a flight of 1.2, 0.8 s gives 0.25. A
    // flight time of zero or less puts the shard in place at once and avoids the division.
    const float t = flightSeconds > 0.0f ? std::clamp((seconds - s.start) / flightSeconds, 0.0f, 1.0f) : 1.0f;
    // Fully opaque after the first quarter of the flight.
    if (alpha) *alpha = std::clamp(t * 4.0f, 0.0f, 1.0f);
    // Fast at first, then a soft landing with the smallest overshoot, like a shard clicking in.
    const float left = 1.0f - engine::EvaluateEase(engine::Ease::OutBack, t);
    const glm::vec2 centre = (s.a + s.b + s.c) / 3.0f;
    // left falls from 1 to 0 and dips below 0 near the end, so turn and offset pass their rest
    // together and come back.
    const float angle = glm::radians(s.turn * left);
    const float cs = std::cos(angle), sn = std::sin(angle);
    // Turns about the shard's own centre first and shifts afterwards, so the turn does not bend
    // the flight path.
    auto place = [&](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        return centre + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs) + s.from * left;
    };
    return {place(s.a), place(s.b), place(s.c)};
}

void UIShardTitle::Update() {
    if (!m_Playing) return;
    m_Time += engine::Engine::Current().time().deltaTime;
    if (assembled()) m_Playing = false, m_Time = -1.0f;
}

void UIShardTitle::Draw(engine::Canvas2D& canvas, const engine::UIDrawState& state) {
    const glm::mat4 m = rectTransform().transform().localToWorldMatrix();
    auto screen = [&](glm::vec2 p) { return glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)); };
    const std::array<glm::vec2, 4> uvs{glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
    const glm::vec4 tint = Tinted(state);
    for (const Shard& s : m_Shards) {
        float alpha = 1.0f;
        const auto c = m_Playing ? CornersAt(s, m_Time, &alpha) : std::array<glm::vec2, 3>{s.a, s.b, s.c};
        // A shard whose start has not come yet has alpha 0 and is skipped.
        if (alpha <= 0.0f) continue;
        // A triangle is a quad with its last corner doubled.
        const glm::vec2 p0 = screen(c[0]), p1 = screen(c[1]), p2 = screen(c[2]);
        canvas.DrawQuad({p0, p1, p2, p2}, nullptr, uvs, s.colour * glm::vec4(tint.r, tint.g, tint.b, tint.a * alpha));
    }
}

void UIShardTitle::LoadFields(const engine::SceneReader& reader) {
    Graphic::LoadFields(reader);
    flightSeconds = reader.Float("flightSeconds", flightSeconds);
    // Cleared before the check below, so loading again never appends and a layout without "shards"
    // leaves the list empty.
    m_Shards.clear();
    if (!reader.Has("shards")) return;
    const nlohmann::json& list = reader.json()["shards"];
    if (!list.is_array()) reader.Fail("'shards' must be a list");
    for (const auto& j : list) {
        // [x1, y1, x2, y2, x3, y3, "#rrggbb", fromX, fromY, turn, start]
        bool numbers = j.is_array() && j.size() == 11;
        // Entry 6 must be the colour string and the others numbers; the loop stops at the first
        // mismatch.
        for (size_t i = 0; numbers && i < j.size(); ++i) numbers = i == 6 ? j[i].is_string() : j[i].is_number();
        if (!numbers) reader.Fail("a shard is [x1, y1, x2, y2, x3, y3, \"#rrggbb\", fromX, fromY, turn, start]");
        Shard s;
        s.a = {j[0].get<float>(), j[1].get<float>()};
        s.b = {j[2].get<float>(), j[3].get<float>()};
        s.c = {j[4].get<float>(), j[5].get<float>()};
        const std::string hex = j[6].get<std::string>();
        unsigned rgb = 0;
        if (hex.size() != 7 || hex[0] != '#' || std::sscanf(hex.c_str() + 1, "%6x", &rgb) != 1)
            reader.Fail("a shard's colour must be \"#rrggbb\"");
        // Each byte is scaled to 0..1, so "#ff8000" becomes about (1, 0.5, 0) with full alpha.
        s.colour = {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                    static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
        s.from = {j[7].get<float>(), j[8].get<float>()};
        s.turn = j[9].get<float>();
        s.start = j[10].get<float>();
        m_Shards.push_back(s);
    }
}
