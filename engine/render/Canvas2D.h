#pragma once
// Screen-space drawing for the UI: batched quads in pixels with the origin at the bottom-left of
// the screen (y up), rectangle clipping (scissor) that may fade out towards its lower and upper
// edges instead of cutting hard, nested stencil masks, 3D meshes drawn inside a
// UI element, and a frosted (blurred) copy of what is already on screen behind a popup.
//
// The RenderSystem owns one Canvas2D and hands it to the UI overlay hook once per frame, between
// Begin() and End(); draws are kept in submission order, so later calls paint over earlier ones.
// Without a GL context (headless) every call still validates and counts what it would draw (see
// stats()), but touches no GPU. The canvas keeps no pointers past End(): textures, meshes and
// materials only need to live until then. It must not be used from inside a 3D camera pass.
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Rect.h"

namespace engine {

class Texture;
class Mesh;
class Material;
class BlurPipeline;

class Canvas2D {
public:
    // What the last frame drew (also counted headless); for tests and the benchmark.
    struct Stats {
        int quads = 0;        // quads submitted
        int batches = 0;      // GL draw calls for quads (0 headless)
        int meshes = 0;       // DrawMeshInRect calls that drew
        int masks = 0;        // PushMask calls
        int backdrops = 0;    // DrawFrostedBackdrop calls that drew
        int clippedAway = 0;  // draws dropped because the clip rect or mask was empty
    };

    Canvas2D();
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    void Begin(int screenWidth, int screenHeight);  // starts a frame; resets clips, masks and stats
    void End();                                     // flushes everything and restores GL state
    int screenWidth() const { return m_Width; }
    int screenHeight() const { return m_Height; }

    // Quads. Colours are straight (not premultiplied) RGBA in 0..1 and multiply the texture.
    void DrawRect(const Rect& rect, const glm::vec4& colour);
    void DrawImage(const Rect& rect, Texture* texture, const Rect& uvRect, const glm::vec4& colour);  // uv (0,0) = bottom-left of the picture
    // Corners and uvs in the order bottom-left, bottom-right, top-right, top-left; texture may be null (white).
    void DrawQuad(const std::array<glm::vec2, 4>& corners, Texture* texture, const std::array<glm::vec2, 4>& uvs,
                  const glm::vec4& colour);

    // Rectangle clipping: each push intersects with the current clip rect; pops restore it.
    // `fade` (bottom, top), in pixels: what is drawn inside fades from nothing at the rect's lower
    // (upper) edge to whole that far inside it, quads and meshes alike. A clip without a fade of
    // its own keeps the fade of the clip it sits in.
    void PushClipRect(const Rect& rect, glm::vec2 fade = glm::vec2(0.0f));
    void PopClipRect();
    Rect currentClipRect() const;                   // the whole screen when nothing is pushed
    // The fade in force: (lower edge y, upper edge y, bottom length, top length); lengths 0 = none.
    glm::vec4 currentFade() const;

    // Stencil masks: draws after PushMask show only inside the mask shape and every enclosing mask.
    // The shape is the rect, cut by the texture's alpha (alpha below 0.01 is outside) when one is given.
    void PushMask(const Rect& rect, Texture* texture = nullptr, const Rect& uvRect = {0, 0, 1, 1});
    void PopMask();
    int maskDepth() const { return static_cast<int>(m_Masks.size()); }  // the stencil value inside all masks

    // A 3D mesh inside a UI element: `canvasFromMesh` maps mesh coordinates to canvas pixels
    // (x, y in pixels; z in pixels too, larger is farther). Depth-tested against itself only, cut
    // by `clip`, the current clip rect and the current masks. A stencil material ("_StencilMask")
    // draws only where the stencil equals its own mask value instead of the current mask depth.
    void DrawMeshInRect(const Mesh& mesh, const Material& material, const glm::mat4& canvasFromMesh, const Rect& clip);

    // Frosted glass: blurs what is on screen now (the 3D scene and every canvas draw before this
    // call) and paints that blur into `rect`, tinted by `tint` (alpha = opacity of the backdrop).
    // `amount` 0..1 scales the blur radius. Later draws go on top of it.
    void DrawFrostedBackdrop(const Rect& rect, float amount, const glm::vec4& tint = {1, 1, 1, 1});

    const Stats& stats() const { return m_Stats; }

    // One frame's drawing kept to be drawn again without the UI that made it (the benchmarks' static
    // floor): its quads in one static buffer, in order, with their textures and clip rects, and
    // copies of the meshes drawn in rects. A frame with masks or frosted backdrops cannot be kept.
    class Recording;
    void StartRecording();                              // keeps the next frame, from Begin to End
    std::shared_ptr<Recording> TakeRecording();         // after End; null when the frame could not be kept
    void Replay(const Recording& recording);            // between Begin and End: the kept frame's draws again

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 colour;
    };
    struct Mask {
        std::array<glm::vec2, 4> corners;
        std::array<glm::vec2, 4> uvs;
        Texture* texture;
    };

    int m_Width = 0;
    int m_Height = 0;
    bool m_InFrame = false;
    Stats m_Stats;
    std::vector<Rect> m_Clips;
    std::vector<glm::vec4> m_Fades;  // one per clip: the fade in force inside it
    std::vector<Mask> m_Masks;
    std::vector<Vertex> m_Vertices;  // pending batch, 4 per quad
    Texture* m_BatchTexture = nullptr;
    unsigned m_Vao = 0, m_Vbo = 0, m_Ibo = 0;
    int m_IndexCapacity = 0;
    int m_Generation = -1;
    std::unique_ptr<BlurPipeline> m_Blur;
    std::shared_ptr<Texture> m_Backdrop;  // wraps the blur's result while a backdrop is drawn
    std::shared_ptr<Recording> m_Recording;  // the frame being kept, while recording
    bool m_RecordNext = false;

    bool ClipIsEmpty() const;
    void Flush();
    void ApplyClipState();
    void EnsureGl();
    static void SetVertexLayout();  // the quad vertex attributes of the bound vertex array and buffer
    void DrawMaskShape(const Mask& mask, bool increment);
    void AppendQuad(const std::array<glm::vec2, 4>& corners, Texture* texture, const std::array<glm::vec2, 4>& uvs,
                    const glm::vec4& colour);
};

}  // namespace engine
