#include "src/game/UITutorialGame.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Text.h"
#include "src/ui/EntranceAnimation.h"

namespace {
bool IsShown(const engine::Ref<engine::Object>& o) { return o.get() && o.get()->activeSelf(); }
void Hide(engine::Ref<engine::Object>& o) {
    if (engine::Object* obj = o.get()) obj->SetActive(false);
}
void ShowAnimated(engine::Ref<engine::Object>& o) {
    engine::Object* obj = o.get();
    if (!obj) return;
    obj->SetActive(true);
    EntranceAnimation::PlayForward(*obj);
}
}  // namespace

// A copy shows the same elements but runs no fade of its own.
UITutorialGame::UITutorialGame(const UITutorialGame& other)
    : Component(other),
      leftSwipe(other.leftSwipe),
      downSwipe(other.downSwipe),
      hintButton(other.hintButton),
      skipButton(other.skipButton),
      nextButton(other.nextButton),
      message(other.message) {}

// Hides at once, without waiting for a guide's run to end. The repeat flags keep their values, but
// a late end-of-animation call does not bring a hidden guide back.
void UITutorialGame::HideAll() {
    Hide(leftSwipe);
    Hide(downSwipe);
    Hide(hintButton);
    Hide(skipButton);
    HideMessage();
    Hide(nextButton);
}

void UITutorialGame::ShowLeftSwipe() {
    m_IsShowLeftSwipe = true;
    ShowAnimated(leftSwipe);
}

// Three cases: flag cleared, the guide is hidden; flag set and guide shown, it is played again;
// flag set but guide already hidden, nothing happens.
void UITutorialGame::OnLeftSwipeComplete() {
    if (!m_IsShowLeftSwipe) {
        Hide(leftSwipe);
    } else if (IsShown(leftSwipe)) {
        // Switched off first so that showing it again is a fresh activation and not a call on an
        // object that is already active.
        Hide(leftSwipe);
        ShowLeftSwipe();
    }
}

void UITutorialGame::ShowDownSwipe() {
    m_IsShowDownSwipe = true;
    ShowAnimated(downSwipe);
}

void UITutorialGame::OnDownSwipeComplete() {
    if (!m_IsShowDownSwipe) {
        Hide(downSwipe);
    } else if (IsShown(downSwipe)) {
        Hide(downSwipe);
        ShowDownSwipe();
    }
}

// Hides nothing itself: it clears the flag of a guide that is shown, and the matching complete
// handler hides it when the run ends.
void UITutorialGame::HideSwipe() {
    if (IsShown(leftSwipe)) m_IsShowLeftSwipe = false;
    if (IsShown(downSwipe)) m_IsShowDownSwipe = false;
}

void UITutorialGame::ShowSkipButton() { ShowAnimated(skipButton); }

void UITutorialGame::ShowMessage(const std::string& text) {
    engine::Text* t = message.get();
    if (!t) return;
    t->SetText(text);
    t->gameObject().SetActive(true);
    // A fade still running from an earlier message would write the same alpha as the new one.
    m_MessageFade.Kill();
    engine::Ref<engine::Text> target(t);
    // Cleared at once, so the new text is not seen at its old alpha before the tween's first step.
    t->color.a = 0.0f;
    // The callback goes through a Ref and checks it, because it runs on later frames when the
    // label may be gone.
    m_MessageFade = engine::TweenFloat(0.0f, 1.0f, 1.0f, [target](float a) {
                        if (engine::Text* m = target.get()) m->color.a = a;
                    })
                        .SetEase(engine::Ease::OutQuad)
                        .SetTarget(t, 1)
                        .SetOwner(t->gameObject().LifeToken());
}

void UITutorialGame::HideMessage() {
    m_MessageFade.Kill();
    if (engine::Text* t = message.get()) t->gameObject().SetActive(false);
}

void UITutorialGame::ShowHint() {
    // Leaves a visible pointer alone, so repeated calls do not restart its animation.
    if (IsShown(hintButton)) return;
    ShowAnimated(hintButton);
}

void UITutorialGame::HideHint() {
    if (IsShown(hintButton)) Hide(hintButton);
}

void UITutorialGame::ShowBottomButtons() { ShowAnimated(nextButton); }

void UITutorialGame::LoadFields(const engine::SceneReader& reader) {
    reader.ObjectRef("leftSwipe", leftSwipe);
    reader.ObjectRef("downSwipe", downSwipe);
    reader.ObjectRef("hintButton", hintButton);
    reader.ObjectRef("skipButton", skipButton);
    reader.ObjectRef("nextButton", nextButton);
    engine::ReadComponentField(reader, "message", message);
}

SHARDLANDS_REGISTER_COMPONENT(UITutorialGame)
