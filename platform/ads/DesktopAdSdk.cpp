/*
 * Plays a simulated rewarded video over the game, while loading and interstitials stay with the
 * base class. ShowRewarded installs an input hook and a drawing overlay, Tick adds up the elapsed
 * time, and Draw shows the countdown from that time. The video ends only when a release on the
 * close button makes HandleInput call Close, which removes both registrations and then fires the
 * events. Whether the reward is paid depends on the elapsed time at that release.
 */
#include "platform/ads/DesktopAdSdk.h"

#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"

namespace platform {
namespace {
// Gives nullptr when the font cannot be loaded; Draw then leaves the text out and tries again on
// the next frame.
std::shared_ptr<engine::Texture> TextTexture(const std::string& text, int size, const glm::vec4& colour) {
    auto font = engine::Font::Load("Fonts/NotoSans-Regular");
    if (!font) return nullptr;
    engine::TextSettings s;
    s.font = font;
    s.fontSize = size;
    s.horizontalOverflow = engine::HorizontalOverflow::Overflow;
    s.color = colour;
    return engine::TextRenderer::RenderTexture(text, s);
}
}  // namespace

// These are the base class's own fields, so playSeconds also sets how long an interstitial lasts
// here. The countdown and the reward test read the field, not the constant, so changing it changes
// both.
DesktopAdSdk::DesktopAdSdk() {
    loadSeconds = 1.0;
    playSeconds = kVideoSeconds;
}

// Platform keeps this object in a static that can outlive the engine and the application, hence
// the HasCurrent checks. A handle of 0 means nothing is registered.
DesktopAdSdk::~DesktopAdSdk() {
    if (engine::Engine::HasCurrent() && m_InputHook) engine::Engine::Current().RemoveHook(m_InputHook);
    if (engine::Application::HasCurrent() && m_Overlay) engine::Application::Current().render().RemoveOverlay(m_Overlay);
}

// Draw and HandleInput both use this rectangle, so the visible button and the touch area stay the
// same. For 1080 x 1920 the size is round(129.6) = 130 and the margin 39, which puts the corner at
// (911, 1751): top right, as y grows upwards.
engine::Rect DesktopAdSdk::CloseButtonRect(int w, int h) const {
    const float size = std::round(static_cast<float>(std::min(w, h)) * 0.12f);
    const float margin = std::round(size * 0.3f);
    return {static_cast<float>(w) - size - margin, static_cast<float>(h) - size - margin, size, size};
}

void DesktopAdSdk::ShowRewarded(const std::string& unitId) {
    if (!IsRewardedReady(unitId)) return;
    m_Rewarded.ready = false;
    m_Rewarded.showing = true;
    m_Video = true;
    m_Elapsed = 0.0;
    // Draw never computes -1 (it uses -2 or a number from 1 up), so the first frame always renders
    // a new status text.
    m_StatusSecond = -1;
    ++shows;
    if (onRewardedDisplayed) onRewardedDisplayed(unitId);
    // Before the UI looks at the pointer, so a tap on the video never reaches the game beneath.
    m_InputHook = engine::Engine::Current().AddHook(engine::FramePhase::PreUpdate, [this] { HandleInput(); }, -100);
    if (engine::Application::HasCurrent())
        m_Overlay = engine::Application::Current().render().AddOverlay([this](engine::Canvas2D& c) { Draw(c); }, 1000);
}

void DesktopAdSdk::HandleInput() {
    if (!m_Video) return;
    engine::Input& in = engine::Engine::Current().input();
    // Claims the press, the hold and the release alike, so no part of a tap is left for the game,
    // including the release that closes the video.
    if (in.GetPointerDown() || in.GetPointer() || in.GetPointerUp()) in.ClaimPointer();
    if (in.GetPointerUp()) {
        const engine::Rect r = CloseButtonRect(in.screenWidth(), in.screenHeight());
        const glm::vec2 p = in.pointerPosition();
        // With playSeconds at 5, a release at 4.9 s closes without a reward and one at 5.0 s pays
        // it.
        if (p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height) Close(m_Elapsed >= playSeconds);
    }
}

void DesktopAdSdk::Close(bool rewarded) {
    m_Video = false;
    m_Rewarded.showing = false;
    if (m_InputHook) engine::Engine::Current().RemoveHook(m_InputHook);
    if (m_Overlay && engine::Application::HasCurrent()) engine::Application::Current().render().RemoveOverlay(m_Overlay);
    m_InputHook = m_Overlay = 0;
    // Copied because a handler may call LoadRewarded, which overwrites the slot's unit. The state
    // and handles above are cleared first, so handlers already see the video as closed.
    const std::string unit = m_Rewarded.unit;
    if (rewarded && onRewardReceived) onRewardReceived(unit, "coin", 1);
    if (onRewardedHidden) onRewardedHidden(unit);
}

void DesktopAdSdk::Tick(double dt) {
    if (m_Video) {
        m_Elapsed += dt;  // the video plays in real time; the player closes it
        // Only the interstitial is advanced here: the base class would end a showing rewarded slot
        // by its timer, which this class's ShowRewarded does not set.
        Advance(m_Interstitial, dt, false);
        if (m_InitPending) FakeAdSdk::Tick(0.0);
        return;
    }
    FakeAdSdk::Tick(dt);
}

void DesktopAdSdk::Draw(engine::Canvas2D& canvas) {
    if (!m_Video) return;
    const float w = static_cast<float>(canvas.screenWidth()), h = static_cast<float>(canvas.screenHeight());
    canvas.DrawRect({0, 0, w, h}, {0.06f, 0.07f, 0.10f, 1.0f});
    // The "video": slow bands of colour drifting across the screen.
    const float t = static_cast<float>(m_Elapsed);
    // The bands start 0.08 h apart and are 0.05 h thick. Neighbours differ by 0.9 radians in
    // phase, so they drift towards each other by at most about 0.026 h and never touch.
    for (int i = 0; i < 6; ++i) {
        const float phase = t * 0.35f + static_cast<float>(i) * 0.9f;
        const float y = h * (0.25f + 0.08f * static_cast<float>(i)) + std::sin(phase) * h * 0.03f;
        const glm::vec4 colour{0.35f + 0.1f * std::sin(phase), 0.45f + 0.07f * static_cast<float>(i % 3), 0.75f - 0.06f * static_cast<float>(i), 0.55f};
        canvas.DrawRect({0, y, w, h * 0.05f}, colour);
    }
    const bool done = m_Elapsed >= playSeconds;
    // Progress along the bottom.
    const float progress = static_cast<float>(std::min(1.0, m_Elapsed / playSeconds));
    // The cap at 1.0 matters because the time keeps running until the player closes the video.
    canvas.DrawRect({0, 0, w * progress, std::round(h * 0.008f)}, {1.0f, 0.78f, 0.25f, 1.0f});
    // Texts.
    if (!m_Title) m_Title = TextTexture("Sponsored video", static_cast<int>(h * 0.03f), {1, 1, 1, 1});
    // Rounding up makes the countdown end at 1, not 0: at 1.2 s of 5 the remaining 3.8 s reads as
    // 4. The value -2 stands for the finished state.
    const int second = done ? -2 : static_cast<int>(std::ceil(playSeconds - m_Elapsed));
    // Text is rendered again only when the shown value changes, normally six times for a 5 s video
    // (5 to 1, then the final message) instead of every frame.
    if (second != m_StatusSecond || !m_Status) {
        m_StatusSecond = second;
        m_Status = TextTexture(done ? "Reward earned - close the video" : "Reward in " + std::to_string(second) + " s",
                               static_cast<int>(h * 0.022f), done ? glm::vec4(1.0f, 0.85f, 0.35f, 1.0f) : glm::vec4(0.8f, 0.85f, 0.9f, 1.0f));
    }
    for (auto [tex, y] : {std::pair{m_Title.get(), h * 0.62f}, std::pair{m_Status.get(), h * 0.55f}}) {
        if (!tex) continue;
        const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        canvas.DrawImage({std::round((w - tw) * 0.5f), std::round(y), tw, th}, tex, {0, 0, 1, 1}, glm::vec4(1.0f));
    }
    // The close button: a round-ish plate with a cross.
    const engine::Rect r = CloseButtonRect(canvas.screenWidth(), canvas.screenHeight());
    canvas.DrawRect(r, done ? glm::vec4(1.0f, 1.0f, 1.0f, 0.9f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
    const glm::vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float a = r.width * 0.28f, thick = std::max(2.0f, r.width * 0.06f);
    const glm::vec4 ink{0.08f, 0.09f, 0.12f, 1.0f};
    for (float sgn : {1.0f, -1.0f}) {
        // d runs from the centre to the end of a stroke and n is perpendicular to it, half a
        // stroke thick; the two signs give the two diagonals of the cross.
        const glm::vec2 d = glm::normalize(glm::vec2(1.0f, sgn)) * a, n = glm::normalize(glm::vec2(-sgn, 1.0f)) * thick * 0.5f;
        canvas.DrawQuad({c - d - n, c + d - n, c + d + n, c - d + n}, nullptr, {glm::vec2(0), glm::vec2(0), glm::vec2(0), glm::vec2(0)}, ink);
    }
}

}  // namespace platform
