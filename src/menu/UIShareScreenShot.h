#pragma once
// The share view: a picture of the whole screen taken at the end of a frame, with the game's logo
// laid over it for that one frame only, shown with a flash, the shutter sound and the land blurred
// behind, and a share button and a close button. The picture is written as a 24-bit RGB PNG,
// "share_image.png" in the cache folder, overwritten by each capture; sharing hands that file to
// the platform's share sheet (on a desktop: a copy in the player's pictures folder, opened with
// the default viewer) and a toast says where it went.
//
// Pushed by the result screen (which hides its panel first) and by the land zoom (which closes
// itself first); closing zooms the camera back out of the land. A view for the whole run.
#include <filesystem>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "src/ui/UIView.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
class Object;
class RawImage;
class Texture;
}  // namespace engine

class UIShareScreenShot : public UIView {
    SHARDLANDS_COMPONENT(UIShareScreenShot)
public:
    static constexpr const char* ShareImage = "share_image.png";

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    engine::Ref<engine::RawImage> captureImage;
    engine::Ref<engine::Object> flash;

    void ShowView() override;          // alpha 0, then the capture routine
    void HideView() override;          // fades out, then deactivates
    void RemoveView() override;        // the camera zooms back out of the land
    void OnShareClick();
    void OnCloseClick();

    static std::filesystem::path SharePath();          // the cache folder's "share_image.png"
    bool captured() const { return m_Captured; }        // the last capture wrote its picture
    int shareCount() const { return m_ShareCount; }

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;

private:
    engine::Tween m_ChangeTweener;
    std::shared_ptr<engine::Texture> m_Picture;
    bool m_Captured = false;
    int m_ShareCount = 0;

    engine::Routine CoCapture();
    bool CaptureScreen();              // reads the frame, shows it, writes the PNG
    void FadeIn();
    void FadeOut();
};
