#pragma once
// Triangle geometry: positions, vertex colours, optional UVs and one index list per sub-mesh,
// with its bounds. Shared through std::shared_ptr by MeshFilters (and by anything that combines
// meshes). The mesh keeps its data on the CPU; its GL buffers are made or refreshed on demand by
// the first draw after a change, so a mesh works the same headless. It knows nothing of materials
// or transforms.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
public:
    // One part of a Combine(): a mesh and the matrix that takes it into the combined mesh's space.
    struct CombineInstance {
        const Mesh* mesh = nullptr;
        glm::mat4 transform{1.0f};
    };

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& other);             // copies the data; GL buffers are the copy's own
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    const std::vector<glm::vec3>& vertices() const { return m_Vertices; }
    const std::vector<glm::vec4>& colors() const { return m_Colors; }  // empty: every vertex white
    const std::vector<glm::vec2>& uv() const { return m_UV; }          // empty: no texture coordinates
    void SetVertices(std::vector<glm::vec3> vertices);                 // recomputes the bounds
    void SetColors(std::vector<glm::vec4> colors);                     // one per vertex or empty
    void SetUV(std::vector<glm::vec2> uv);                             // one per vertex or empty

    int subMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    void SetSubMeshCount(int count);
    const std::vector<std::uint32_t>& GetIndices(int subMesh) const {  // empty for a missing sub-mesh
        return subMesh < 0 || subMesh >= subMeshCount() ? s_NoIndices : m_SubMeshes[static_cast<size_t>(subMesh)];
    }
    void SetIndices(std::vector<std::uint32_t> indices, int subMesh = 0);  // grows the sub-mesh count as needed
    int triangleCount() const;                                         // over every sub-mesh
    void Clear();                                                      // no vertices, one empty sub-mesh

    const Bounds& bounds() const { return m_Bounds; }
    void RecalculateBounds();

    // Merges the parts, each transformed by its matrix, into this mesh as one sub-mesh (every
    // sub-mesh of every part). Parts without colours give white vertices; UVs are kept when any part has them.
    void Combine(const std::vector<CombineInstance>& parts);

    // GPU side: binds the vertex array (uploading first when the data changed). False headless.
    bool BindForDraw() const;
    std::size_t IndexOffsetBytes(int subMesh) const;                   // where a sub-mesh starts in the index buffer
    int version() const { return m_Version; }                          // bumps on every change of the data
    static std::uint64_t changeCount() { return s_ChangeCount; }       // bumps on every change of any mesh's data

private:
    std::string m_Name;
    std::vector<glm::vec3> m_Vertices;
    std::vector<glm::vec4> m_Colors;
    std::vector<glm::vec2> m_UV;
    std::vector<std::vector<std::uint32_t>> m_SubMeshes{1};
    static inline const std::vector<std::uint32_t> s_NoIndices;
    Bounds m_Bounds;
    int m_Version = 0;
    // GL buffers are a cache of the data above, so drawing a const mesh may refresh them.
    mutable int m_UploadedVersion = -1;
    mutable int m_Generation = -1;
    mutable unsigned m_Vao = 0, m_Vbo = 0, m_Ibo = 0;

    static inline std::uint64_t s_ChangeCount = 0;
    void Changed() {
        ++m_Version;
        ++s_ChangeCount;
    }
    void ReleaseGl();
};

}  // namespace engine
