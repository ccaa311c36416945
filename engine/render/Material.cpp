#include "engine/render/Material.h"

#include "engine/render/GlApi.h"

#include "engine/render/Gpu.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(Shader* shader) : m_Shader(shader) {}

Material::Material(std::string_view shaderName) : m_Shader(Shader::Find(shaderName)) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    return std::make_shared<Material>(shaderName);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // An unnamed material stays unnamed, while "Rock" becomes "Rock (Instance)". The value maps
    // are copied, but their texture pointers still lead to the same Texture objects.
    if (!m_Name.empty()) copy->m_Name = m_Name + " (Instance)";
    return copy;
}

glm::vec4 Material::GetColor(const std::string& property) const {
    if (auto it = m_Colors.find(property); it != m_Colors.end()) return it->second;
    if (m_Shader)
        if (const glm::vec4* d = m_Shader->DefaultColor(property)) return *d;
    return glm::vec4(0.0f);
}

float Material::GetFloat(const std::string& property) const {
    if (auto it = m_Floats.find(property); it != m_Floats.end()) return it->second;
    if (m_Shader)
        if (const float* d = m_Shader->DefaultFloat(property)) return *d;
    return 0.0f;
}

int Material::GetInt(const std::string& property) const {
    if (auto it = m_Ints.find(property); it != m_Ints.end()) return it->second;
    if (m_Shader)
        if (const int* d = m_Shader->DefaultInt(property)) return *d;
    return 0;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = m_Textures.find(property);
    return it == m_Textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    // Presence is tested, not the value, so a texture property set to null still counts.
    if (m_Colors.count(property) || m_Floats.count(property) || m_Ints.count(property) || m_Textures.count(property))
        return true;
    return m_Shader && (m_Shader->DefaultColor(property) || m_Shader->DefaultFloat(property) ||
                        m_Shader->DefaultInt(property));
}

void Material::ApplyUniforms() const {
    if (!m_Shader || !Gpu::available()) return;
    // Defaults first, then the values set here (which may override them).
    for (const char* name : {"_Color"})
        if (int loc = m_Shader->UniformLocation(name); loc >= 0) {
            const glm::vec4 c = GetColor(name);
            glUniform4f(loc, c.r, c.g, c.b, c.a);
        }
    if (int loc = m_Shader->UniformLocation("_Intensity"); loc >= 0) glUniform1f(loc, GetFloat("_Intensity"));
    for (auto& [name, c] : m_Colors)
        if (int loc = m_Shader->UniformLocation(name.c_str()); loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
    for (auto& [name, f] : m_Floats)
        if (int loc = m_Shader->UniformLocation(name.c_str()); loc >= 0) glUniform1f(loc, f);
    for (auto& [name, i] : m_Ints)
        if (int loc = m_Shader->UniformLocation(name.c_str()); loc >= 0) glUniform1i(loc, i);
    int unit = 0;
    // Units go out in the map's name order, and only to a non-null texture whose uniform exists.
    // With "_MainTex" and "_Mask" set they get units 0 and 1; were "_MainTex" null, "_Mask" would
    // get 0. A third texture is not bound.
    for (auto& [name, t] : m_Textures) {
        if (!t || unit > 1) continue;
        if (int loc = m_Shader->UniformLocation(name.c_str()); loc >= 0) {
            t->Bind(unit);
            glUniform1i(loc, unit);
            ++unit;
        }
    }
}

}  // namespace engine
