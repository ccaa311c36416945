#include "src/menu/UIShareScreenShot.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Gpu.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/RawImage.h"
#include "platform/share/IShareSheet.h"
#include "src/ui/EntranceAnimation.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/local/UtilLocal.h"
#include "src/ui/UIViewFade.h"
#include "src/ui/UIViewManager.h"

SHARDLANDS_REGISTER_COMPONENT(UIShareScreenShot)

void UIShareScreenShot::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    reader.ComponentRef("canvasGroup", canvasGroup);
    reader.ComponentRef("graphicRaycaster", graphicRaycaster);
    reader.ComponentRef("captureImage", captureImage);
    reader.ObjectRef("flash", flash);
}

void UIShareScreenShot::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnShareClick", [this] { OnShareClick(); });
    handlers.Bind("OnCloseClick", [this] { OnCloseClick(); });
}

std::filesystem::path UIShareScreenShot::SharePath() { return engine::Paths::TemporaryCachePath() / ShareImage; }

void UIShareScreenShot::ShowView() {
    gameObject().SetActive(true);
    if (auto* g = canvasGroup.get()) g->alpha = 0.0f;
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    StopAllRoutines();
    StartRoutine(CoCapture());
}

engine::Routine UIShareScreenShot::CoCapture() {
    UIViewManager& views = Context().Views();
    if (engine::Object* f = flash.get()) EntranceAnimation::PlayForward(*f);               // 1
    if (engine::Object* logo = views.captureLogo.get()) logo->SetActive(true);
    co_await engine::EndOfFrame();
    m_Captured = CaptureScreen();                                                    // 2
    if (engine::Object* logo = views.captureLogo.get()) logo->SetActive(false);
    co_await engine::Wait(0.1f);
    Context().PlayOneShot("se_shutter", 1.0f);                                       // 3
    Context().App().SetActiveBlurMainCamera(true, 1.0f, 1.0f);
    FadeIn();
}

bool UIShareScreenShot::CaptureScreen() {
    if (!engine::Gpu::available()) {
        engine::Log::Info("share: no picture to take without a window");
        return false;
    }
    auto frame = engine::CaptureFramePixels();
    if (!frame) return false;
    // The picture on screen: RGBA for the texture, the frame's rows as read (top row first).
    std::vector<std::uint8_t> rgba(static_cast<size_t>(frame->width) * frame->height * 4);
    for (size_t i = 0, n = static_cast<size_t>(frame->width) * frame->height; i < n; ++i) {
        rgba[i * 4 + 0] = frame->rgb[i * 3 + 0];
        rgba[i * 4 + 1] = frame->rgb[i * 3 + 1];
        rgba[i * 4 + 2] = frame->rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
    m_Picture = engine::Texture::FromPixels(frame->width, frame->height, std::move(rgba), true);
    if (engine::RawImage* image = captureImage.get()) image->texture = m_Picture;
    std::error_code ec;
    std::filesystem::create_directories(SharePath().parent_path(), ec);
    if (!engine::WritePng(SharePath(), *frame)) {
        engine::Log::Warning("share: could not write " + SharePath().string());
        return false;
    }
    return true;
}

void UIShareScreenShot::FadeIn() {
    // The share button answers from the middle of the fade-in.
    UIViewFade::FadeIn(m_ChangeTweener, *this, canvasGroup, graphicRaycaster, {.seconds = 1.5f, .inputAt = 0.5f});
}

void UIShareScreenShot::FadeOut() {
    UIViewFade::FadeOut(m_ChangeTweener, *this, canvasGroup, graphicRaycaster, {.seconds = 0.5f});
}

void UIShareScreenShot::HideView() {
    StopAllRoutines();
    if (engine::Object* logo = Context().Views().captureLogo.get()) logo->SetActive(false);
    FadeOut();
}

void UIShareScreenShot::RemoveView() { Context().App().LandZoomOut(true); }

void UIShareScreenShot::OnShareClick() {
    UIViewManager& views = Context().Views();
    if (!m_Captured || !std::filesystem::exists(SharePath())) {
        views.ShowBasicToast(UtilLocal::Get(2071));
        return;
    }
    const platform::ShareResult result = Context().Share().ShareFile(SharePath());
    ++m_ShareCount;
    if (!result.ok) {
        engine::Log::Warning("share: " + result.error);
        views.ShowBasicToast(UtilLocal::Get(2071));
        return;
    }
    if (!result.placedAt.empty()) views.ShowBasicToast(UtilLocal::Get(2070, {FormatArg(result.placedAt.string())}));
}

void UIShareScreenShot::OnCloseClick() { Context().Views().RemoveView(this); }
