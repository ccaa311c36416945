#pragma once
// Holds the mesh an object shows; its MeshRenderer draws it. The mesh is shared (models loaded
// once, pieces of one picture, combined meshes): a MeshFilter never copies it, and copies of the
// component (Instantiate) point at the same mesh.
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class Mesh;

class MeshFilter : public Component {
    SHARDLANDS_COMPONENT(MeshFilter)
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        m_Mesh = std::move(mesh);
        ++s_Assignments;
    }
    static std::uint64_t assignmentCount() { return s_Assignments; }  // bumps whenever any filter is given a mesh

private:
    std::shared_ptr<Mesh> m_Mesh;
    static inline std::uint64_t s_Assignments = 0;
};

}  // namespace engine
