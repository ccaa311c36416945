#pragma once
// The camera blur effect: while enabled with a blur amount above 0, its camera draws into an
// offscreen picture that is blurred (at a quarter of the size, `passes` Gaussian passes whose
// reach grows with `kernelSize` and `blurAmount`) and then laid over the camera's viewport.
// Disabled, or at amount 0, it costs nothing: the camera draws straight to the screen.
// Sits on the camera's object; the RenderSystem asks it for its target around the camera's draw.
// It owns its GL targets (not copied with the component) and never changes the camera.
#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class BlurPipeline;
class Material;

class CameraBlur : public Component {
    SHARDLANDS_COMPONENT(CameraBlur)
public:
    int passes = 3;
    int kernelSize = 3;
    float blurAmount = 1.0f;                   // 0 = sharp; 1 = the full frosted look; beyond 1 blurs further
    std::shared_ptr<Material> blurMaterial;    // the scene's blur material; the blur itself uses the engine's shaders

    CameraBlur();
    CameraBlur(const CameraBlur& other);
    ~CameraBlur() override;

    bool blurring() const;                     // enabled on an active object with amount > 0 and passes > 0

    // GPU side, used by the RenderSystem: bind the offscreen target for a viewport of this size
    // (false headless), then blur and draw it into the viewport of `outputFramebuffer`.
    bool BeginCapture(int width, int height);
    void EndCapture(unsigned outputFramebuffer, int x, int y, int width, int height);
    unsigned targetFramebuffer() const { return m_Fbo; }

private:
    std::unique_ptr<BlurPipeline> m_Pipeline;
    unsigned m_Fbo = 0, m_Color = 0, m_DepthStencil = 0;
    int m_Width = 0, m_Height = 0, m_Generation = -1;

    void ReleaseTarget();
};

}  // namespace engine
