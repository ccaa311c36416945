#pragma once
// Draws its object's MeshFilter mesh with one material per sub-mesh (the last material serves
// the sub-meshes beyond the list). sharedMaterial() is the material as assigned, possibly shared
// with other renderers; material() makes a private copy on first access and returns that from
// then on, so a change through material() touches only this renderer. The renderer holds its
// materials through std::shared_ptr and never changes a shared one by itself. The RenderSystem
// finds enabled renderers on active objects by walking the scenes each frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class Mesh;

class MeshRenderer : public Component {
    SHARDLANDS_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);                           // a copy shares the materials; none is its own instance yet

    const std::shared_ptr<Material>& sharedMaterial() const;           // first material; null when none
    void SetSharedMaterial(std::shared_ptr<Material> material);        // replaces all materials with this one
    const std::shared_ptr<Material>& material();                       // per-renderer instance, cloned on first access
    void SetMaterial(std::shared_ptr<Material> material);              // becomes this renderer's own instance

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_Materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    const std::vector<std::shared_ptr<Material>>& materials();         // instances of all, cloned on first access

    const Mesh* mesh() const;                                          // the MeshFilter's mesh, or null
    Bounds bounds() const;                                             // world-space box around the mesh (empty at the object without one)
    static std::uint64_t assignmentCount() { return s_Assignments; }  // bumps whenever any renderer's materials change
    int sortingOrder() const { return m_SortingOrder; }                // ties among transparent renderers
    void SetSortingOrder(int order) { m_SortingOrder = order; }

private:
    std::vector<std::shared_ptr<Material>> m_Materials;
    std::vector<bool> m_Instanced;
    int m_SortingOrder = 0;
    static inline std::uint64_t s_Assignments = 0;
};

}  // namespace engine
