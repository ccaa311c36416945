#include "engine/render/Mesh.h"

#include "engine/render/GlApi.h"

#include "engine/core/Log.h"
#include "engine/render/Gpu.h"

namespace engine {

namespace {
// Interleaved layout of every mesh buffer: position, colour, uv.
struct GpuVertex {
    glm::vec3 position;
    glm::vec4 color;
    glm::vec2 uv;
};
}  // namespace

Mesh::~Mesh() { ReleaseGl(); }

// The version, generation and GL names keep their initial values here, so the copy uploads on its
// own first draw and never deletes the source's buffers.
Mesh::Mesh(const Mesh& other)
    : m_Name(other.m_Name), m_Vertices(other.m_Vertices), m_Colors(other.m_Colors), m_UV(other.m_UV),
      m_SubMeshes(other.m_SubMeshes), m_Bounds(other.m_Bounds) {}

void Mesh::ReleaseGl() {
    // Names are deleted only in the context generation that made them; in a later one the same
    // numbers could belong to other objects.
    if (m_Vao && Gpu::available() && m_Generation == Gpu::contextGeneration()) {
        glDeleteVertexArrays(1, &m_Vao);
        glDeleteBuffers(1, &m_Vbo);
        glDeleteBuffers(1, &m_Ibo);
    }
    m_Vao = m_Vbo = m_Ibo = 0;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    m_Vertices = std::move(vertices);
    RecalculateBounds();
    Changed();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    // A mismatch is logged but the array is kept: upload and Combine give white to vertices past
    // its end and ignore surplus entries.
    if (!colors.empty() && colors.size() != m_Vertices.size())
        Log::Warning("Mesh '" + m_Name + "': colour count differs from vertex count");
    m_Colors = std::move(colors);
    Changed();
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
    if (!uv.empty() && uv.size() != m_Vertices.size()) Log::Warning("Mesh '" + m_Name + "': uv count differs from vertex count");
    m_UV = std::move(uv);
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    m_SubMeshes.resize(static_cast<size_t>(std::max(count, 0)));
    Changed();
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    // The whole list is checked before anything is stored, so one bad index leaves the old list
    // and the version untouched. With 4 vertices the highest valid index is 3.
    for (std::uint32_t i : indices)
        if (i >= m_Vertices.size()) {
            Log::Error("Mesh '" + m_Name + "': index " + std::to_string(i) + " is past the last vertex; indices ignored");
            return;
        }
    if (subMesh >= subMeshCount()) m_SubMeshes.resize(static_cast<size_t>(subMesh) + 1);
    m_SubMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    Changed();
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : m_SubMeshes) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::Clear() {
    m_Vertices.clear();
    m_Colors.clear();
    m_UV.clear();
    m_SubMeshes.assign(1, {});
    m_Bounds = {};
    Changed();
}

void Mesh::RecalculateBounds() {
    if (m_Vertices.empty()) {
        m_Bounds = {};
        return;
    }
    // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh
    // lies away from it.
    glm::vec3 lo = m_Vertices[0], hi = m_Vertices[0];
    for (auto& v : m_Vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_Bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Combine(const std::vector<CombineInstance>& parts) {
    // The result is built in locals and moved in at the end, so a part may point at this very
    // mesh.
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    bool anyUv = false;
    for (auto& part : parts)
        if (part.mesh && !part.mesh->m_UV.empty()) anyUv = true;
    for (auto& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        // A part's indices count from its own first vertex, so they shift by the vertices already
        // gathered: after a 4-vertex part, index 2 of the next one becomes 6.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (size_t i = 0; i < m.m_Vertices.size(); ++i) {
            vertices.push_back(glm::vec3(part.transform * glm::vec4(m.m_Vertices[i], 1.0f)));
            colors.push_back(i < m.m_Colors.size() ? m.m_Colors[i] : glm::vec4(1.0f));
            if (anyUv) uvs.push_back(i < m.m_UV.size() ? m.m_UV[i] : glm::vec2(0.0f));
        }
        // A mirroring matrix turns the winding; keep triangles facing the same way as their source.
        const bool flip = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        // The i + 2 bound drops leftover indices that make no full triangle: 7 indices give two
        // triangles.
        for (auto& sub : m.m_SubMeshes)
            for (size_t i = 0; i + 2 < sub.size(); i += 3) {
                indices.push_back(base + sub[i]);
                indices.push_back(base + (flip ? sub[i + 2] : sub[i + 1]));
                indices.push_back(base + (flip ? sub[i + 1] : sub[i + 2]));
            }
    }
    m_Vertices = std::move(vertices);
    m_Colors = std::move(colors);
    m_UV = std::move(uvs);
    m_SubMeshes.assign(1, std::move(indices));
    RecalculateBounds();
    Changed();
}

bool Mesh::BindForDraw() const {
    if (!Gpu::available()) return false;
    if (m_Generation != Gpu::contextGeneration()) {
        m_Vao = m_Vbo = m_Ibo = 0;  // names of a context that is gone
        m_Generation = Gpu::contextGeneration();
        // -1 never equals a version counted up from 0, so the new buffers are filled below even
        // when the data has not changed.
        m_UploadedVersion = -1;
    }
    if (!m_Vao) {
        glGenVertexArrays(1, &m_Vao);
        glGenBuffers(1, &m_Vbo);
        glGenBuffers(1, &m_Ibo);
        // Bound before the index buffer and attribute pointers because the vertex array records
        // both; later draws then need only bind it again.
        glBindVertexArray(m_Vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    } else {
        glBindVertexArray(m_Vao);
    }
    if (m_UploadedVersion != m_Version) {
        std::vector<GpuVertex> data(m_Vertices.size());
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = {m_Vertices[i], i < m_Colors.size() ? m_Colors[i] : glm::vec4(1.0f),
                       i < m_UV.size() ? m_UV[i] : glm::vec2(0.0f)};
        std::vector<std::uint32_t> all;
        for (auto& s : m_SubMeshes) all.insert(all.end(), s.begin(), s.end());
        // This binding is not part of the vertex array's state, so it is made again before each
        // upload; the index buffer came with the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuVertex)), data.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)), all.data(),
                     GL_STATIC_DRAW);
        m_UploadedVersion = m_Version;
    }
    return true;
}

// Sums the lists before the sub-mesh, relying on BindForDraw joining them in the same order. With
// lists of 6 and 3 indices, sub-mesh 1 starts at byte 24.
std::size_t Mesh::IndexOffsetBytes(int subMesh) const {
    std::size_t n = 0;
    for (int i = 0; i < subMesh && i < subMeshCount(); ++i) n += m_SubMeshes[static_cast<size_t>(i)].size();
    return n * sizeof(std::uint32_t);
}

}  // namespace engine
