#pragma once
// Render layers by name. Cameras draw the layers in their culling mask.
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static int NameToLayer(std::string_view name);   // -1 when unknown
    static std::string LayerToName(int layer);       // "" when unnamed
    static void Define(int layer, std::string name);  // 0..31
    static constexpr unsigned Mask(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    static constexpr unsigned kEverything = 0xffffffffu;
};

}  // namespace engine
