#pragma once
// The shaders every build of the game has: the two puzzle/land shaders, the UI and particle quad
// shader and the blur passes. The Shader registry creates them once, on its first use.
#include <memory>
#include <vector>

namespace engine {

class Shader;

std::vector<std::unique_ptr<Shader>> CreateBuiltinShaders();

// Names of the engine's own shaders (the game's two are named by the game: "Velomar/...").
inline constexpr const char* kUiShaderName = "UI/Default";
inline constexpr const char* kBlurShaderName = "Hidden/GaussianBlur";
inline constexpr const char* kBlitShaderName = "Hidden/BlurComposite";

}  // namespace engine
