#pragma once
// Draws a frame: every enabled camera on an active object, in ascending depth, each drawing the
// enabled MeshRenderers and ParticleSystems of active objects whose layer is in its culling mask;
// then the UI overlays on a Canvas2D over the whole screen. Objects are found by walking the
// current Engine's loaded scenes. Small meshes drawn with a vertex-colour shader are transformed
// on the CPU into one dynamic vertex buffer per camera and drawn together (a puzzle is thousands
// of one-triangle objects); big meshes keep their own buffers. A run of such meshes under one
// parent that share one local rotation and one opaque material (a puzzle's pieces, which all take
// the same facing) is kept instead: its vertices stay in a buffer of its own in the parent's space,
// only the pieces that changed are written again, and the GPU places them from the parent's
// matrix and the shared rotation. Opaque draws come first, then the
// transparent ones ("_Color" alpha below 1) from far to near, then particles.
//
// The application shell owns one RenderSystem and calls RenderFrame from the engine's render
// phase. Headless (no GL context) it still walks, sorts and counts, and touches no GPU.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Canvas2D.h"

namespace engine {

class Camera;
class Component;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Object;
class ParticleSystem;
class Shader;
class Transform;

class RenderSystem {
public:
    using Overlay = std::function<void(Canvas2D&)>;
    struct Stats {
        int cameras = 0;          // cameras drawn
        int renderers = 0;        // renderer sub-meshes drawn (summed over cameras)
        int batchedTriangles = 0; // triangles drawn in batches (baked this frame or from kept runs)
        int keptTriangles = 0;    // of those, the triangles drawn from kept runs
        int rewrittenPieces = 0;  // pieces whose vertices were written into a kept run this frame
        int keptRuns = 0;         // kept runs drawn (summed over cameras)
        int drawCalls = 0;        // GL draws for 3D content (0 headless)
        int particles = 0;        // particles drawn by cameras
        int culled = 0;           // renderers skipped because their bounds lie outside the view (a kept
                                  // run is culled as a whole, by the box around all its pieces)
    };

    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void RenderFrame(int width, int height);         // the whole frame into the framebuffer bound now
    int AddOverlay(Overlay overlay, int order = 0);  // drawn after the cameras, lower order first; returns an id
    void RemoveOverlay(int id);
    Canvas2D& canvas() { return m_Canvas; }
    const Stats& stats() const { return m_Stats; }

    int batchVertexLimit() const { return m_BatchVertexLimit; }
    void SetBatchVertexLimit(int vertices) { m_BatchVertexLimit = vertices; }  // 0 turns CPU batching off

private:
    // A renderer found on an active object, with its object's first mesh filter (null when none).
    struct Found {
        MeshRenderer* renderer;
        const MeshFilter* filter;
        const Object* object;
    };
    // What was true when a run was last checked piece by piece: while the same renderers start at
    // the same place and no mesh, filter or renderer's materials changed anywhere, its pieces'
    // meshes and materials are the ones it was made from.
    struct RunStamp {
        std::size_t begin = 0;
        std::uint64_t structure = 0, meshes = 0, filters = 0, materials = 0;
        bool operator==(const RunStamp&) const = default;
    };
    struct PieceRun;
    struct DrawItem {
        MeshRenderer* renderer;
        const Mesh* mesh;
        int subMesh;
        Material* material;
        glm::mat4 model;
        float distance;           // along the camera's forward, for transparent sorting
        bool batchable;
        bool transparent;
        int stencil;              // "_StencilMask", read once per frame
        glm::vec4 colorScale;     // "_Color" rgb * "_Intensity", alpha: what a batch bakes into vertices
        PieceRun* run = nullptr;  // a kept run of pieces (model is then its parent's matrix)
    };
    // A kept piece: what its vertices in the run's buffer were made from.
    struct RunPiece {
        std::shared_ptr<const Mesh> mesh;  // held, so a new mesh can never take a gone one's address
        int meshVersion = 0;
        int firstVertex = 0;
        int vertexCount = 0;               // the mesh's index count
        int meshVertices = 0;              // and its vertex count
        glm::vec3 position{0.0f};          // local position and scale
        glm::vec3 scale{1.0f};
        float reach = 0.0f;                // the farthest scaled vertex from the origin
    };
    // Consecutive renderers (from `first` on, in m_Renderers) under one parent with bit-identical
    // local rotations and one opaque vertex-colour material, one sub-mesh each. The buffer holds
    // per vertex the scaled offset, the piece's local position and the mesh colour, so neither the
    // parent's turn nor the shared rotation nor the material's values change it.
    struct PieceRun {
        const MeshRenderer* first = nullptr;  // finds the run again next frame
        std::vector<RunPiece> pieces;
        Bounds bounds;                     // in the parent's space, whatever the rotation
        int vertexCount = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;  // indices counting up, for big runs
        int indexCapacity = 0;
        std::size_t capacity = 0;          // bytes
        int generation = -1;
        std::uint64_t usedFrame = 0;
        glm::quat rotation{1, 0, 0, 0};    // this frame's
        RunStamp stamp;
        bool stamped = false;
    };
    struct RunVertex {
        glm::vec3 offset;
        glm::vec3 origin;
        glm::vec4 color;
    };
    // What a run candidate is read from, gathered once per frame.
    using RunCandidate = const Found*;
    // What RunLength found out about the kept run of the same first renderer.
    struct RunCheck {
        PieceRun* run = nullptr;       // null: none is kept yet
        std::size_t lo = 0, hi = 0;    // the pieces that changed lie in [lo, hi)
        bool relayout = false;         // other pieces, or a piece's triangle count changed
    };
    struct OverlayEntry {
        int id;
        int order;
        Overlay fn;
    };
    struct BatchVertex {
        glm::vec3 position;
        glm::vec4 color;
        glm::vec2 uv;
    };
    enum class Kind : unsigned char { Other, Renderer, Filter, Camera, Particles };

    Canvas2D m_Canvas;
    Stats m_Stats;
    std::vector<OverlayEntry> m_Overlays;
    int m_NextOverlayId = 1;
    int m_BatchVertexLimit = 64;
    std::vector<Camera*> m_CamerasInOrder;  // as found in the scenes
    std::vector<Camera*> m_Cameras;         // in drawing order
    std::vector<Found> m_Renderers;
    std::vector<ParticleSystem*> m_ParticleSystems;
    std::uint64_t m_CollectedEpoch = 0;       // Object::structureEpoch() when the lists above were made
    const void* m_CollectedEngine = nullptr;  // and the engine whose scenes they came from
    bool m_Collected = false;
    std::vector<DrawItem> m_Opaque, m_Transparent, m_Sorted;
    std::vector<BatchVertex> m_BatchVertices;  // particles
    std::vector<RunVertex> m_RunStaging;       // piece-run vertices where a buffer range cannot be mapped
    // Component type (its type_info) -> what the renderer does with it: a small direct-mapped
    // table in front of the list of every type seen.
    struct KindEntry {
        const void* type = nullptr;
        Kind kind = Kind::Other;
    };
    std::array<KindEntry, 64> m_KindCache{};
    std::vector<KindEntry> m_Kinds;
    unsigned m_Vao = 0, m_Vbo = 0;
    std::size_t m_VboCapacity = 0;
    int m_Generation = -1;
    std::vector<std::unique_ptr<PieceRun>> m_Runs;  // in the order they were last drawn
    std::vector<RunCandidate> m_RunScratch;
    RunCheck m_RunCheck;
    std::vector<RunVertex> m_RunVertices;
    std::unordered_map<const Shader*, std::unique_ptr<Shader>> m_RunPrograms;
    std::uint64_t m_Frame = 0;

    Kind KindOf(const Component& component);
    void SortOpaque();
    BatchVertex* MapBatchBuffer(std::size_t vertices);  // the shared dynamic buffer, bound and mapped for writing
    void Collect();
    void RenderCamera(Camera& camera, unsigned outputFramebuffer, int width, int height);
    void DrawItems(Camera& camera, const glm::mat4& viewProj, std::vector<DrawItem>& items, bool transparent);
    void DrawParticles(Camera& camera, const glm::mat4& viewProj);
    void EnsureGl();
    void SetMaterialState(const Material& material, bool transparent);
    // The length of the run of pieces that can be kept together from m_Renderers[first] for this
    // camera (0 when that one cannot); fills m_RunScratch and, in the same pass over the pieces,
    // m_RunCheck. The cursor is where the runs of this camera were found so far.
    std::size_t RunLength(const Camera& camera, std::size_t first, std::size_t& cursor);
    PieceRun* FindRun(const MeshRenderer* first, std::size_t& cursor);
    RunStamp Stamp(std::size_t begin) const;
    PieceRun& NewRun(const MeshRenderer* first, std::size_t& cursor);
    void UpdateRun(PieceRun& run, RunCheck check);  // rewrites what changed
    void DrawRun(const DrawItem& item, const glm::mat4& viewProj);
    void DropUnusedRuns(bool everything = false);  // the runs no camera drew for a while
    Shader* RunProgram(const Shader& shader);
};

}  // namespace engine
