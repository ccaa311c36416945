#pragma once
// A shader plus the values of its properties by name: colours ("_Color"), floats ("_Intensity"),
// integers ("_StencilMask") and textures ("_MainTex"). A property never set reads as the shader's
// default (white, 1, 0 for the game's shaders), or as zero / null when the shader has none.
// Materials are shared through std::shared_ptr: renderers hold one shared material each, and
// MeshRenderer::material() clones it into a per-renderer instance on first access. A material
// owns its values only; it never owns the shader or the renderers that use it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Shader;
class Texture;

class Material {
public:
    explicit Material(Shader* shader);
    explicit Material(std::string_view shaderName);  // Shader::Find; a missing shader leaves shader() null
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    std::shared_ptr<Material> Clone() const;         // same shader and values, a new identity

    Shader* shader() const { return m_Shader; }
    void SetShader(Shader* shader) { m_Shader = shader; }
    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    glm::vec4 GetColor(const std::string& property) const;
    float GetFloat(const std::string& property) const;
    int GetInt(const std::string& property) const;
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;  // set here or defaulted by the shader
    void SetColor(const std::string& property, const glm::vec4& value) { m_Colors[property] = value; }
    void SetFloat(const std::string& property, float value) { m_Floats[property] = value; }
    void SetInt(const std::string& property, int value) { m_Ints[property] = value; }
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) { m_Textures[property] = std::move(texture); }

    // "_Color" shortcuts, as most code touches only the tint.
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColorTint(const glm::vec4& value) { SetColor("_Color", value); }

    bool transparent() const { return color().a < 1.0f; }  // drawn blended, after the opaque ones
    void ApplyUniforms() const;                             // writes every value to the bound shader (GPU only)

private:
    Shader* m_Shader = nullptr;
    std::string m_Name;
    std::map<std::string, glm::vec4> m_Colors;
    std::map<std::string, float> m_Floats;
    std::map<std::string, int> m_Ints;
    std::map<std::string, std::shared_ptr<Texture>> m_Textures;
};

}  // namespace engine
