/*
 * Manages a renderer's material list, cloning shared materials into private ones when the
 * non-const accessors first ask for them, and finds the mesh through the object's MeshFilter.
 * m_Materials and m_Instanced run in parallel with one flag per slot, so a change to the length of
 * one must be made to the other. Replacing or cloning a material bumps a static counter shared by
 * all renderers.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Object.h"

namespace engine {

// The flags start false, so the copy's first material() clones instead of handing out an instance
// the source may be using.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), m_Materials(other.m_Materials), m_Instanced(other.m_Materials.size(), false),
      m_SortingOrder(other.m_SortingOrder) {}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return m_Materials.empty() ? none : m_Materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_Materials.assign(1, std::move(material));
    m_Instanced.assign(1, false);
    ++s_Assignments;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (m_Materials.empty()) {
        static const std::shared_ptr<Material> none;
        return none;
    }
    if (!m_Instanced[0] && m_Materials[0]) {
        m_Materials[0] = m_Materials[0]->Clone();
        m_Instanced[0] = true;
        ++s_Assignments;
    }
    return m_Materials[0];
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    if (m_Materials.empty()) {
        m_Materials.push_back(nullptr);
        m_Instanced.push_back(false);
    }
    // Slot 0 alone is replaced; its flag makes material() return this very object, not a clone.
    m_Materials[0] = std::move(material);
    m_Instanced[0] = true;
    ++s_Assignments;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_Materials = std::move(materials);
    m_Instanced.assign(m_Materials.size(), false);
    ++s_Assignments;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < m_Materials.size(); ++i)
        if (!m_Instanced[i] && m_Materials[i]) {
            m_Materials[i] = m_Materials[i]->Clone();
            m_Instanced[i] = true;
            ++s_Assignments;
        }
    return m_Materials;
}

const Mesh* MeshRenderer::mesh() const {
    // Looked up on each call, so a filter given another mesh is seen at once.
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return {transform().position(), glm::vec3(0.0f)};
    return m->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
