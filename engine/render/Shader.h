#pragma once
// A named GPU program with its default property values and fixed render state, found by name
// ("Velomar/UnlitVertexColor"). The registry owns every shader for the whole run; materials and
// renderers hold plain pointers to them. Sources are GLSL `#version 330 core` kept inside the
// GLSL ES 3.00 subset, so a web or phone build only swaps the first line. The program is compiled
// on first Bind() while a context is current; headless, a shader is only its name and defaults.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Shader {
public:
    // Render state a shader fixes for everything drawn with it.
    struct State {
        bool stencilEqualsMask = false;  // draw only where stencil == int "_StencilMask"
        bool vertexColorTint = false;    // colour = vertex colour * "_Color" * "_Intensity" (batchable on the CPU)
    };

    Shader(std::string name, std::string vertexSource, std::string fragmentSource, State state);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    static Shader* Find(std::string_view name);  // nullptr (and one error line) for an unknown name
    static Shader* Register(std::unique_ptr<Shader> shader);  // replaces a shader of the same name

    const std::string& name() const { return m_Name; }
    const State& state() const { return m_State; }
    const std::string& vertexSource() const { return m_VertexSource; }
    const std::string& fragmentSource() const { return m_FragmentSource; }
    static std::vector<std::string> Names();     // every registered shader

    // Defaults that a material reads for a property it has not set.
    void SetDefaultColor(const std::string& property, const glm::vec4& value) { m_DefaultColors[property] = value; }
    void SetDefaultFloat(const std::string& property, float value) { m_DefaultFloats[property] = value; }
    void SetDefaultInt(const std::string& property, int value) { m_DefaultInts[property] = value; }
    const glm::vec4* DefaultColor(const std::string& property) const;
    const float* DefaultFloat(const std::string& property) const;
    const int* DefaultInt(const std::string& property) const;

    bool Bind();                                   // compiles on first use; false headless or on a compile error
    int UniformLocation(const char* uniformName);  // -1 when absent; cached per name
    bool failed() const { return m_Failed; }       // the last compile or link failed (logged once)

private:
    std::string m_Name;
    std::string m_VertexSource;
    std::string m_FragmentSource;
    State m_State;
    std::unordered_map<std::string, glm::vec4> m_DefaultColors;
    std::unordered_map<std::string, float> m_DefaultFloats;
    std::unordered_map<std::string, int> m_DefaultInts;
    std::unordered_map<std::string, int> m_Locations;
    unsigned m_Program = 0;
    int m_Generation = -1;
    bool m_Failed = false;

    bool Compile();
};

}  // namespace engine
