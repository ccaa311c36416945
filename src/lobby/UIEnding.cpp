#include "src/lobby/UIEnding.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/TableManager.h"
#include "src/local/UtilLocal.h"
#include "src/lobby/LandController.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/ui/UIViewFade.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UIEnding)

void UIEnding::ShowView() {
    gameObject().SetActive(true);
    UIViewFade::FadeIn(m_ChangeTweener, *this, canvasGroup, graphicRaycaster, {.seconds = 0.8f});
    if (m_Playing) return;   // uncovered again: it goes on where it was
    m_Playing = true;
    StartRoutine(CoPlay());
}

void UIEnding::HideView() {
    if (!gameObject().activeSelf()) return;
    UIViewFade::FadeOut(m_ChangeTweener, *this, canvasGroup, graphicRaycaster, {.seconds = 0.5f});
}

// However it ends (the roll's end, Skip, the back key), the lobby comes back over the player's
// own land, the bird gone.
void UIEnding::RemoveView() {
    StopAllRoutines();
    m_Playing = false;
    Show(Part::None);
    IAppController& app = Context().App();
    auto land = Context().Tables().GetLand(app.user().playStage.curLandId());
    if (land && m_ShownLandId != land->id && app.IsSceneLoaded(land->resource))
        app.LoadLand(land->resource, [&app](bool) {
            if (LandController* lc = app.landController()) lc->HideBird();
        });
    else if (LandController* lc = app.landController())
        lc->HideBird();
    m_ShownLandId = -1;
}

void UIEnding::OnTapClick() { m_Tapped = true; }

void UIEnding::OnSkipClick() {
    if (Context().Views().GetFrontView() == this) Context().Views().RemoveView(this);
}

void UIEnding::Show(Part p) {
    m_Part = p;
    if (engine::Object* o = line.get()) o->SetActive(p == Part::Line);
    if (engine::Object* o = caption.get()) o->SetActive(p == Part::Lands);
    if (engine::Object* o = credits.get()) o->SetActive(p == Part::Credits);
}

// A tap while the next land was loading counts for that land: the player asked to go on.
engine::Routine UIEnding::CoWait(float seconds) {
    float elapsed = 0.0f;
    while (elapsed < seconds && !m_Tapped) {
        co_await engine::NextFrame();
        elapsed += engine::Engine::Current().time().deltaTime;
    }
    m_Tapped = false;
}

engine::Routine UIEnding::CoPlay() {
    IAppController& app = Context().App();
    const auto& tables = Context().Tables();
    m_ShownLandId = app.user().playStage.curLandId();

    // 1. The traveller's last line, over the last land.
    Show(Part::Line);
    co_await CoWait(kLineSeconds);

    // 2. Every land once more, as the player has made it, from the lobby's view.
    Show(Part::Lands);
    for (const auto& land : tables.GetLands()) {
        if (!app.IsSceneLoaded(land->resource)) continue;
        if (engine::Text* t = captionText.get()) t->SetText(UtilLocal::Get(land->landName));
        auto loaded = std::make_shared<bool>(false);
        app.LoadLand(land->resource, [loaded](bool) { *loaded = true; });
        for (float waited = 0.0f; !*loaded && waited < 5.0f; waited += engine::Engine::Current().time().deltaTime)
            co_await engine::NextFrame();
        m_ShownLandId = land->id;
        engine::Log::Info("the ending shows " + land->resource);
        if (LandController* lc = app.landController()) lc->HideBird();
        app.LandZoomOut(false);
        co_await CoWait(kLandSeconds);
    }

    // 3. The credits roll up from below the screen to above it.
    Show(Part::Credits);
    engine::Log::Info("the ending rolls the credits");
    m_Tapped = false;
    engine::RectTransform* roll = creditsRoll ? engine::RectTransform::Of(*creditsRoll) : nullptr;
    engine::RectTransform* frame = credits ? engine::RectTransform::Of(*credits) : nullptr;
    const float frameHeight = frame ? frame->rect().height : 1920.0f;
    const float rollHeight = roll ? roll->rect().height : 0.0f;
    float elapsed = 0.0f;
    while (elapsed < kCreditsSeconds && !m_Tapped) {
        if (roll) {
            const float t = std::clamp(elapsed / kCreditsSeconds, 0.0f, 1.0f);
            roll->anchoredPosition.y = -frameHeight * 0.5f - rollHeight * 0.5f + t * (frameHeight + rollHeight);
        }
        co_await engine::NextFrame();
        elapsed += engine::Engine::Current().time().deltaTime;
    }
    m_Playing = false;
    if (Context().Views().GetFrontView() == this) Context().Views().RemoveView(this);
}

void UIEnding::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnTapClick", [this] { OnTapClick(); });
    handlers.Bind("OnSkipClick", [this] { OnSkipClick(); });
}

void UIEnding::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    engine::ReadComponentField(reader, "canvasGroup", canvasGroup);
    engine::ReadComponentField(reader, "graphicRaycaster", graphicRaycaster);
    reader.ObjectRef("line", line);
    reader.ObjectRef("caption", caption);
    engine::ReadComponentField(reader, "captionText", captionText);
    reader.ObjectRef("credits", credits);
    reader.ObjectRef("creditsRoll", creditsRoll);
}
