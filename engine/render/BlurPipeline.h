#pragma once
// The blur both the camera blur effect and the UI's frosted backdrop use: the picture is reduced
// to a quarter of its size in two box-filtered halvings, then blurred by separable 9-tap Gaussian
// passes whose reach grows with each pass and with the blur amount. Owned by whoever blurs
// (a CameraBlur, the Canvas2D); it owns its GL render targets and remakes them when the size or
// the context changes. Only call it while a context is current; it restores the framebuffer,
// viewport and the enable flags it touches.
namespace engine {

class BlurPipeline {
public:
    BlurPipeline() = default;
    ~BlurPipeline();
    BlurPipeline(const BlurPipeline&) = delete;
    BlurPipeline& operator=(const BlurPipeline&) = delete;

    // Blurs a colour texture of width x height; returns the GL texture holding the blurred,
    // quarter-size picture (valid until the next call).
    unsigned BlurTexture(unsigned sourceTexture, int width, int height, int passes, int kernelSize, float amount);
    // The same for the region (0, 0, width, height) of the framebuffer bound for drawing now.
    unsigned BlurFramebuffer(int width, int height, int passes, int kernelSize, float amount);
    // Draws `blurred` over the current viewport, mixed over `sharp` (mix 1 = all blurred).
    void Composite(unsigned blurred, unsigned sharp, float mix);

    int reducedWidth() const { return m_W[2]; }
    int reducedHeight() const { return m_H[2]; }

private:
    // Targets: [0] half size, [1] quarter size, [2]/[3] quarter-size ping-pong for the passes.
    unsigned m_Fbo[4] = {};
    unsigned m_Tex[4] = {};
    int m_W[4] = {};
    int m_H[4] = {};
    unsigned m_ReadFbo = 0;
    unsigned m_ResolveFbo = 0, m_ResolveTex = 0;  // full size: a multisampled screen is resolved here first
    unsigned m_Vao = 0;
    int m_Generation = -1;
    int m_SourceWidth = 0, m_SourceHeight = 0;

    void EnsureTargets(int width, int height);
    unsigned RunPasses(int passes, int kernelSize, float amount);
    void Release();
};

}  // namespace engine
