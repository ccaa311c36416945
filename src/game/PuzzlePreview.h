#pragma once
// The designers' puzzle preview (`shardlands --preview Model2D/NAME` or `--preview FILE.gltf`):
// one picture prepared as in normal play (random depth, its own turn and the random half turn),
// the puzzle camera, and the arc-ball enabled so the mouse turns it. A line at the top (and the
// window title) shows the body's x and y angles and "solved" once the completion test passes; a
// strip above it turns green when solved and shows how far x (upper bar) and y (lower bar) are off.
//
// The component sits on the preview's root object, which owns the camera and the model; it owns
// the RenderSystem that draws them (so GL objects go before the window's context). It never turns
// the model itself.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Application;
class Camera;
class Canvas2D;
class Object;
class Font;
class RenderSystem;
class Texture;
}  // namespace engine

class PuzzlePreview : public engine::Component {
    SHARDLANDS_COMPONENT(PuzzlePreview)
public:
    PuzzlePreview();
    PuzzlePreview(const PuzzlePreview& other);
    ~PuzzlePreview() override;

    // Builds the preview scene for `arg` (a resource path, a bare picture name or a .gltf file);
    // false, with an error logged, when the picture cannot be read.
    static bool Start(engine::Application& app, const std::vector<std::string>& args);
    // The status line: picture name, x and y (degrees, as read back) and "solved" when they pass.
    static std::string StatusText(const std::string& name, float x, float y);

    engine::Object* model() const { return m_Model.get(); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Object> m_Model;
    std::unique_ptr<engine::RenderSystem> m_Render;
    int m_RenderHook = 0;
    int m_Overlay = 0;
    bool m_OwnsGpu = false;
    std::string m_Title;
    std::shared_ptr<engine::Font> m_Font;
    std::shared_ptr<engine::Texture> m_TextTexture;
    std::string m_Text;

    void DrawStatus(engine::Canvas2D& canvas);
};
