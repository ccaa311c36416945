#include "engine/render/Shader.h"

#include "engine/render/GlApi.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Gpu.h"

namespace engine {

namespace {

// The transparent comparator std::less<> lets Find look up a string_view without building a
// std::string.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Shader>, std::less<>> registry;
    static bool seeded = false;
    if (!seeded) {
        // The flag limits seeding to the first call, so a shader registered later under a built-in
        // name keeps its place.
        seeded = true;
        for (auto& shader : CreateBuiltinShaders()) registry[shader->name()] = std::move(shader);
    }
    return registry;
}

// Returns 0 on failure, which is not a valid shader name in GL, and deletes the failed object so
// that the caller has nothing to free.
unsigned CompileStage(GLenum type, const std::string& source, const std::string& shaderName) {
    const unsigned id = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    GLint ok = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(id, sizeof info, nullptr, info);
        Log::Error("Shader '" + shaderName + "' " + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage failed to compile: " + info);
        glDeleteShader(id);
        return 0;
    }
    return id;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, State state)
    : m_Name(std::move(name)), m_VertexSource(std::move(vertexSource)), m_FragmentSource(std::move(fragmentSource)),
      m_State(state) {}

Shader::~Shader() {
    // A GL name has meaning only in the context that made it; after a context change the same
    // number could belong to another object, so it is left alone.
    if (m_Program && Gpu::available() && m_Generation == Gpu::contextGeneration()) glDeleteProgram(m_Program);
}

Shader* Shader::Find(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    if (it == registry.end()) {
        Log::Error("Shader not found: " + std::string(name));
        return nullptr;
    }
    return it->second.get();
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> names;
    for (auto& [name, shader] : Registry()) names.push_back(name);
    return names;
}

Shader* Shader::Register(std::unique_ptr<Shader> shader) {
    // Taken before the move empties `shader`. The assignment below destroys any earlier shader of
    // that name, which ends the validity of pointers to it.
    Shader* raw = shader.get();
    Registry()[shader->name()] = std::move(shader);
    return raw;
}

const glm::vec4* Shader::DefaultColor(const std::string& property) const {
    auto it = m_DefaultColors.find(property);
    return it == m_DefaultColors.end() ? nullptr : &it->second;
}
const float* Shader::DefaultFloat(const std::string& property) const {
    auto it = m_DefaultFloats.find(property);
    return it == m_DefaultFloats.end() ? nullptr : &it->second;
}
const int* Shader::DefaultInt(const std::string& property) const {
    auto it = m_DefaultInts.find(property);
    return it == m_DefaultInts.end() ? nullptr : &it->second;
}

bool Shader::Compile() {
    m_Locations.clear();
    m_Program = 0;
    // Recorded even if a stage fails below: Bind then finds a matching generation with no program
    // and returns false, instead of compiling and logging again on each call.
    m_Generation = Gpu::contextGeneration();
    const unsigned vs = CompileStage(GL_VERTEX_SHADER, m_VertexSource, m_Name);
    const unsigned fs = vs ? CompileStage(GL_FRAGMENT_SHADER, m_FragmentSource, m_Name) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        m_Failed = true;
        return false;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots shared by every shader of the game; set before linking so that ES-style
    // sources need no layout qualifiers on inputs.
    glBindAttribLocation(program, 0, "a_Position");
    glBindAttribLocation(program, 1, "a_Color");
    glBindAttribLocation(program, 2, "a_UV");
    glBindAttribLocation(program, 3, "a_Origin");
    glLinkProgram(program);
    // While attached, the stages are only flagged for deletion; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        Log::Error("Shader '" + m_Name + "' failed to link: " + info);
        glDeleteProgram(program);
        m_Failed = true;
        return false;
    }
    m_Program = program;
    m_Failed = false;
    // glUniform1i writes to the program in use, so this must precede the sampler setup.
    glUseProgram(m_Program);
    // Samplers read texture units by their number in the name order below.
    if (int loc = glGetUniformLocation(m_Program, "_MainTex"); loc >= 0) glUniform1i(loc, 0);
    if (int loc = glGetUniformLocation(m_Program, "_SecondTex"); loc >= 0) glUniform1i(loc, 1);
    return true;
}

bool Shader::Bind() {
    if (!Gpu::available()) return false;
    if (m_Generation != Gpu::contextGeneration()) {
        m_Failed = false;
        if (!Compile()) return false;
    }
    if (!m_Program) return false;
    glUseProgram(m_Program);
    return true;
}

// Absent names are cached as -1 too, so asking again skips the GL call. Compile clears the cache
// because locations belong to one linked program.
int Shader::UniformLocation(const char* uniformName) {
    if (!m_Program) return -1;
    auto it = m_Locations.find(uniformName);
    if (it != m_Locations.end()) return it->second;
    const int loc = glGetUniformLocation(m_Program, uniformName);
    m_Locations.emplace(uniformName, loc);
    return loc;
}

}  // namespace engine
