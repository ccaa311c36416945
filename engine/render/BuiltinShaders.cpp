#include "engine/render/BuiltinShaders.h"

#include "engine/render/GlApi.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

// Everything below stays inside GLSL ES 3.00: precision qualifiers, no fixed-function names, no
// texture2D, outputs declared by hand. Only the #version line differs on a GLES/WebGL2 build.
constexpr const char* kHeader = kGlslVersionLine;

// A canvas clip that fades out towards its edges: u_Fade = (lower edge y, upper edge y, bottom
// length, top length) in window pixels; a length of 0 fades nothing on that side (all 0: no fade).
#define SHARDLANDS_FADE_GLSL                                                                   \
    "uniform vec4 u_Fade;\n"                                                                   \
    "float ClipFade() {\n"                                                                     \
    "    float y = gl_FragCoord.y;\n"                                                          \
    "    float lo = u_Fade.z > 0.0 ? clamp((y - u_Fade.x) / u_Fade.z, 0.0, 1.0) : 1.0;\n"       \
    "    float hi = u_Fade.w > 0.0 ? clamp((u_Fade.y - y) / u_Fade.w, 0.0, 1.0) : 1.0;\n"       \
    "    return lo * hi;\n"                                                                     \
    "}\n"

constexpr const char* kVertexColorVs = R"(
uniform mat4 u_ViewProj;
uniform mat4 u_Model;
in vec3 a_Position;
in vec4 a_Color;
out vec4 v_Color;
void main() {
    v_Color = a_Color;
    gl_Position = u_ViewProj * (u_Model * vec4(a_Position, 1.0));
}
)";

// The same shading for a run of small pieces kept in one buffer in their parent's space: each
// vertex holds its offset from the piece's origin (already scaled) and that origin, and every piece
// of the run shares one local rotation, so the place is origin + rotation * offset under the
// parent's matrix (u_ModelViewProj: view-projection times the parent's matrix). The fragment stage
// is the vertex-colour shader's own.
constexpr const char* kPieceRunVs = R"(
uniform mat4 u_ModelViewProj;
uniform mat3 u_Rotation;
in vec3 a_Position;
in vec4 a_Color;
in vec3 a_Origin;
out vec4 v_Color;
void main() {
    v_Color = a_Color;
    gl_Position = u_ModelViewProj * vec4(a_Origin + u_Rotation * a_Position, 1.0);
}
)";

// Unlit, coloured by the vertex colours; "_Color" tints (its alpha fades the model) and
// "_Intensity" brightens above its resting value 1.
constexpr const char* kVertexColorFs = R"(
precision highp float;
uniform vec4 _Color;
uniform float _Intensity;
in vec4 v_Color;
out vec4 fragColor;
)" SHARDLANDS_FADE_GLSL R"(
void main() {
    fragColor = vec4(v_Color.rgb * _Color.rgb * _Intensity, v_Color.a * _Color.a * ClipFade());
}
)";

constexpr const char* kQuadVs = R"(
uniform mat4 u_ViewProj;
in vec3 a_Position;
in vec4 a_Color;
in vec2 a_UV;
out vec4 v_Color;
out vec2 v_UV;
void main() {
    v_Color = a_Color;
    v_UV = a_UV;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

constexpr const char* kQuadFs = R"(
precision highp float;
uniform sampler2D _MainTex;
uniform float u_AlphaCutoff;
in vec4 v_Color;
in vec2 v_UV;
out vec4 fragColor;
)" SHARDLANDS_FADE_GLSL R"(
void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color;
    if (c.a < u_AlphaCutoff) discard;
    fragColor = vec4(c.rgb, c.a * ClipFade());
}
)";

// A triangle that covers the viewport, made from the vertex number alone.
constexpr const char* kFullscreenVs = R"(
out vec2 v_UV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One direction of a 9-tap Gaussian, read with 5 bilinear fetches. u_Step is the distance of one
// tap in texture coordinates along the pass direction.
constexpr const char* kBlurFs = R"(
precision mediump float;
uniform sampler2D _MainTex;
uniform vec2 u_Step;
in vec2 v_UV;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_UV) * 0.2270270270;
    c += texture(_MainTex, v_UV + u_Step * 1.3846153846) * 0.3162162162;
    c += texture(_MainTex, v_UV - u_Step * 1.3846153846) * 0.3162162162;
    c += texture(_MainTex, v_UV + u_Step * 3.2307692308) * 0.0702702703;
    c += texture(_MainTex, v_UV - u_Step * 3.2307692308) * 0.0702702703;
    fragColor = vec4(c.rgb, 1.0);
}
)";

// Blurred picture over the sharp one: u_Mix 0 shows the sharp picture, 1 the blurred one.
constexpr const char* kCompositeFs = R"(
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _SecondTex;
uniform float u_Mix;
in vec2 v_UV;
out vec4 fragColor;
void main() {
    vec4 blurred = texture(_MainTex, v_UV);
    vec4 sharp = texture(_SecondTex, v_UV);
    fragColor = vec4(mix(sharp.rgb, blurred.rgb, u_Mix), 1.0);
}
)";

std::unique_ptr<Shader> Make(const char* name, const char* vs, const char* fs, Shader::State state) {
    return std::make_unique<Shader>(name, std::string(kHeader) + vs, std::string(kHeader) + fs, state);
}

}  // namespace

std::string PieceRunVertexSource() { return std::string(kHeader) + kPieceRunVs; }

std::vector<std::unique_ptr<Shader>> CreateBuiltinShaders() {
    std::vector<std::unique_ptr<Shader>> out;
    for (bool stencil : {false, true}) {
        auto shader = Make(stencil ? "Velomar/StencilUnlitVertexColor" : "Velomar/UnlitVertexColor", kVertexColorVs,
                           kVertexColorFs, Shader::State{.stencilEqualsMask = stencil, .vertexColorTint = true});
        shader->SetDefaultColor("_Color", glm::vec4(1.0f));
        shader->SetDefaultFloat("_Intensity", 1.0f);
        shader->SetDefaultInt("_StencilMask", 0);
        out.push_back(std::move(shader));
    }
    auto ui = Make(kUiShaderName, kQuadVs, kQuadFs, {});
    ui->SetDefaultColor("_Color", glm::vec4(1.0f));
    out.push_back(std::move(ui));
    out.push_back(Make(kBlurShaderName, kFullscreenVs, kBlurFs, {}));
    out.push_back(Make(kBlitShaderName, kFullscreenVs, kCompositeFs, {}));
    return out;
}

}  // namespace engine
