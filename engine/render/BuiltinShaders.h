#pragma once
// The shaders every build of the game has: the two puzzle/land shaders, the UI and particle quad
// shader and the blur passes. The Shader registry creates them once, on its first use.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Shader;

std::vector<std::unique_ptr<Shader>> CreateBuiltinShaders();

// The vertex stage that draws a kept run of pieces (see RenderSystem) with a vertex-colour
// shader's fragment stage: attribute a_Origin (slot 3), uniforms mat4 u_ModelViewProj and mat3 u_Rotation.
std::string PieceRunVertexSource();

// Names of the engine's own shaders (the game's two are named by the game: "Velomar/...").
inline constexpr const char* kUiShaderName = "UI/Default";
inline constexpr const char* kBlurShaderName = "Hidden/GaussianBlur";
inline constexpr const char* kBlitShaderName = "Hidden/BlurComposite";

}  // namespace engine
