#include "src/ui/UITopCoin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/ui/ParticleMoveTarget2.h"
#include "src/ui/UIViewManager.h"
#include "src/ui/UtilString.h"
#include "src/user/User.h"

// Copies the element references and the resting alpha only. The context, state machine, tweens and
// amounts start from their defaults, so a copy needs its own SetContext and Init.
UITopCoin::UITopCoin(const UITopCoin& other)
    : engine::Component(other),
      coinIcon(other.coinIcon),
      coinAmount(other.coinAmount),
      canvasGroup(other.canvasGroup),
      particleMoveTarget(other.particleMoveTarget),
      m_GlobalAlpha(other.m_GlobalAlpha) {}

void UITopCoin::Awake() {
    // The counter's own button ("onClick": "OnClick") and the flight's arrival event.
    auto* table = gameObject().GetComponent<engine::HandlerTable>();
    if (!table) table = gameObject().AddComponent<engine::HandlerTable>();
    table->Bind("OnClick", [this] { OnClick(); });
    table->Bind("CoinMoveComplete", [this] { CoinMoveComplete(); });
    // Both names are bound before Resolve matches the layout's handler names to them.
    table->Resolve();
    // The flight has its own event, so its listener is added by hand, and only when its handler
    // name is this one.
    if (particleMoveTarget && particleMoveTarget->handlerName() == "CoinMoveComplete")
        particleMoveTarget->OnCollisionEnter.AddListener([this] { CoinMoveComplete(); });
}

// Reads the layout places once. Reading them again while a punch runs would store a displaced
// position as the rest, and the element would drift.
void UITopCoin::RememberRest() {
    if (m_RestKnown) return;
    if (coinAmount)
        if (auto* r = engine::RectTransform::Of(coinAmount->gameObject())) m_AmountRest = r->anchoredPosition;
    if (coinIcon)
        if (auto* r = engine::RectTransform::Of(coinIcon->gameObject())) m_IconRest = r->anchoredPosition;
    m_RestKnown = true;
}

void UITopCoin::Init(int64_t coin) {
    // Clearing the flag makes RememberRest read the current layout again.
    m_RestKnown = false;
    RememberRest();
    // WriteAmount sets the third amount, so all three agree and the first Normal step finds
    // nothing to count.
    m_Coin = m_OldCoin = coin;
    WriteAmount(coin);
    m_Fsm = std::make_unique<engine::StateMachine<State>>(*this);
    m_Fsm->AddState(State::Normal, [] {}, [this] { UpdateNormal(); });
    m_Fsm->AddRoutineState(State::CoinUp, [this] { return CoCoinUp(); });
    m_Fsm->AddRoutineState(State::CoinDown, [this] { return CoCoinDown(); });
    m_Fsm->ChangeState(State::Normal);
}

void UITopCoin::Update() {
    if (m_Fsm) m_Fsm->Update();
}

void UITopCoin::RefreshCoin(float delay) {
    if (!m_Context || !m_Context->app) return;   // no player yet
    User* user = &m_Context->app->user();
    m_OldCoin = m_Coin;
    m_Coin = user->userInfo.coin();
    // An unchanged amount starts no animation and leaves the delay of a running count alone.
    if (m_Coin == m_OldCoin) return;
    m_Delay = delay;
    if (!m_Fsm) Init(m_OldCoin);
    m_Fsm->ChangeState(m_Coin > m_OldCoin ? State::CoinUp : State::CoinDown);
}

// Runs after the caller's delay and takes 0.3 s, from the resting alpha to 1. The final wait has
// the tween's length, so the caller goes on when the fade is over; without a canvas group the
// timing stays the same.
engine::Routine UITopCoin::CoFadeIn() {
    KillAnimations();
    co_await engine::Wait(m_Delay);
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    if (group)
        m_AlphaTween = engine::TweenFloat(m_GlobalAlpha, 1.0f, 0.3f, [group](float a) {
                           if (group) group->alpha = a;
                       })
                           .SetEase(engine::Ease::Linear)
                           .SetOwner(LifeToken());
    co_await engine::Wait(0.3f);
}

engine::Routine UITopCoin::CoCoinUp() {
    co_await CoFadeIn();
    if (coinAmount) Punch(coinAmount->gameObject(), m_AmountRest);
    if (coinIcon) Punch(coinIcon->gameObject(), m_IconRest);
    // The count runs as a 32-bit float, as the counter always has: large amounts land rounded.
    // Its last step writes the amount itself, so the count always lands on the player's coins.
    engine::Ref<UITopCoin> self(this);
    // A copy, so a refresh during the count can't move its end; UpdateNormal picks up the
    // difference later.
    const int64_t target = m_Coin;
    m_CoinTween = engine::TweenFloat(static_cast<float>(m_OldCoin), static_cast<float>(m_Coin), 0.6f, [self, target](float v) {
                      if (!self) return;
                      // Both sides are compared as floats: a target of 16777217 becomes 16777216,
                      // which the last step still reaches, and the exact integer is then written.
                      self->WriteAmount(v >= static_cast<float>(target) ? target : static_cast<int64_t>(v));
                  })
                      .SetEase(engine::Ease::Linear)
                      .SetOwner(LifeToken());
    m_OldCoin = m_Coin;
    if (m_Context) m_Context->PlayOneShot("se_getcoin", 1.0f);
    // This wait must outlast the 0.6 s count, or UpdateNormal would see an unfinished amount and
    // start again.
    co_await engine::Wait(2.0f);
    m_Fsm->ChangeState(State::Normal);
}

engine::Routine UITopCoin::CoCoinDown() {
    co_await CoFadeIn();
    WriteAmount(m_Coin);
    m_OldCoin = m_Coin;
    co_await engine::Wait(1.0f);
    m_Fsm->ChangeState(State::Normal);
}

void UITopCoin::UpdateNormal() {
    // A refresh that came while a count ran only changed the stored amounts: count on to it now,
    // so that the counter never rests on anything but the latest amount.
    if (m_ShownCoin != m_Coin) {
        // The new count starts from the text on screen: with 150 shown and 180 stored, it runs
        // from 150 to 180.
        m_OldCoin = m_ShownCoin;
        m_Delay = 0.0f;
        m_Fsm->ChangeState(m_Coin > m_ShownCoin ? State::CoinUp : State::CoinDown);
        return;
    }
    if (!canvasGroup) return;
    // Two units of alpha per second, so a full fade takes half a second. The clamps below stop
    // overshoot: at 0.98 with a step of 0.04 and a rest of 1, the alpha lands on 1.
    const float step = 2.0f * engine::Engine::Current().time().deltaTime;
    float& alpha = canvasGroup->alpha;
    if (alpha < m_GlobalAlpha) alpha = std::min(m_GlobalAlpha, alpha + step);
    else if (alpha > m_GlobalAlpha) alpha = std::max(m_GlobalAlpha, alpha - step);
}

void UITopCoin::KillAnimations() {
    RememberRest();
    // A punch killed half-way would leave its element off its place: put it back.
    if (coinAmount) {
        // Killed before the position is restored, so no later punch step can move the element
        // again. DOKill finds the punch by the transform that Punch sets as its target.
        engine::DOKill(coinAmount->transform());
        if (auto* r = engine::RectTransform::Of(coinAmount->gameObject())) r->SetAnchoredPosition(m_AmountRest);
    }
    if (coinIcon) {
        engine::DOKill(coinIcon->transform());
        if (auto* r = engine::RectTransform::Of(coinIcon->gameObject())) r->SetAnchoredPosition(m_IconRest);
    }
    m_AlphaTween.Kill();
    m_CoinTween.Kill();
}

// Four loops of 0.15 s last 0.6 s, as long as the count that runs beside them.
void UITopCoin::Punch(engine::Object& element, glm::vec2 rest) {
    engine::Transform& t = element.transform();
    const glm::vec3 jolt(0.0f, 5.0f, 0.0f);
    engine::Ref<engine::RectTransform> rect(engine::RectTransform::Of(element));
    if (!rect) {
        engine::DOPunchPosition(t, jolt, 0.15f, 10, 1.0f).SetLoops(4);
        return;
    }
    // The rect drives the element's position, so the jump moves the anchored position.
    rect->SetAnchoredPosition(rest);
    engine::TweenManager::Main()
        .Punch([rect] { return rect ? glm::vec3(rect->anchoredPosition, 0.0f) : glm::vec3(0.0f); },
               [rect](const glm::vec3& p) {
                   if (rect) rect->SetAnchoredPosition(glm::vec2(p));
               },
               jolt, 0.15f, 10, 1.0f)
        .SetLoops(4)
        .SetTarget(&t, static_cast<int>(engine::TransformProperty::Position))
        .SetOwner(t.LifeToken());
}

void UITopCoin::WriteAmount(int64_t amount) {
    // Recorded even without a text element; otherwise UpdateNormal would see a difference forever
    // and keep starting counts.
    m_ShownCoin = amount;
    if (coinAmount) coinAmount->SetText(UtilString::GetComma(amount));
}

void UITopCoin::MoveCoin(int cnt, const glm::vec3& start) {
    if (!particleMoveTarget || !coinIcon) return;
    particleMoveTarget->StartEffect(20, cnt, start, coinIcon->transform().position());
}

void UITopCoin::CoinMoveComplete() { RefreshCoin(0.0f); }

void UITopCoin::Settle() {
    if (ParticleMoveTarget2* flight = particleMoveTarget.get())
        if (flight->gameObject().activeSelf()) flight->EndFlight();
    if (!m_Context || !m_Context->app || !m_Fsm) return;
    KillAnimations();
    m_Coin = m_OldCoin = m_Context->app->user().userInfo.coin();
    WriteAmount(m_Coin);
    // Normal fades the counter to the alpha it rests at from wherever the count had taken it.
    m_Fsm->ChangeState(State::Normal);
}

void UITopCoin::OnClick() {
    if (!m_Context || !m_Context->views) return;
    UIViewManager* views = m_Context->views;
    UIView* front = views->GetFrontView();
    if (!front || std::string(front->TypeName()) != "UILobby" || m_GlobalAlpha < 1.0f) return;
    if (UIView* menu = views->GetRegisteredByName("UISideMenu")) {
        views->PushView(menu);
        m_Context->PlayOneShot("se_menuopen", 1.0f);
    } else {
        engine::Log::Warning("the side menu is not registered");
    }
}

void UITopCoin::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "coinIcon", coinIcon);
    engine::ReadComponentField(reader, "coinAmount", coinAmount);
    engine::ReadComponentField(reader, "canvasGroup", canvasGroup);
    engine::ReadComponentField(reader, "particleMoveTarget", particleMoveTarget);
}

SHARDLANDS_REGISTER_COMPONENT(UITopCoin)
