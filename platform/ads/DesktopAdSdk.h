#pragma once
// The desktop's ad network: rewarded videos load after a moment and play as a full-screen overlay
// for a few seconds, with a countdown and a close button in the corner. Closing before the
// countdown ends gives no reward; once it ends the reward is granted and the button closes the
// video. While the video shows, it takes the pointer so the game beneath sees no taps.
// Interstitials behave like the scriptable network's (no overlay).
#include <memory>

#include "engine/render/Rect.h"
#include "platform/ads/IAdSdk.h"

namespace engine {
class Texture;
class Canvas2D;
}  // namespace engine

namespace platform {

class DesktopAdSdk : public FakeAdSdk {
public:
    DesktopAdSdk();
    ~DesktopAdSdk() override;

    static constexpr double kVideoSeconds = 5.0;

    void ShowRewarded(const std::string& unitId) override;
    void Tick(double deltaSeconds) override;

    bool videoShowing() const { return m_Video; }
    double videoElapsed() const { return m_Elapsed; }
    engine::Rect CloseButtonRect(int screenWidth, int screenHeight) const;  // pixels, bottom-left origin

private:
    bool m_Video = false;
    double m_Elapsed = 0.0;
    int m_InputHook = 0;
    int m_Overlay = 0;
    std::shared_ptr<engine::Texture> m_Title, m_Status;
    int m_StatusSecond = -1;

    void Close(bool rewarded);
    void HandleInput();
    void Draw(engine::Canvas2D& canvas);
};

}  // namespace platform
