// The play screen's result: booking a solution, the result panel's presentation with the offer to
// double the coins, the way on (next stage, another land, retry, back to the lobby), sharing and
// the hints. Part of UIGame (UIGame.h); split off to keep each file readable.
#include "src/game/UIGame.h"

#include <limits>

#include "src/ui/IAppController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/model/PictureModel.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ring.h"
#include "engine/ui/Text.h"
#include "src/data/TableManager.h"
#include "src/ui/GameContext.h"
#include "src/game/UIGameRoutineHost.h"
#include "src/game/UIHintBoard.h"
#include "src/game/UIHintButton.h"
#include "src/game/UITutorialGame.h"
#include "src/local/UtilLocal.h"
#include "src/ui/EntranceAnimation.h"
#include "src/ui/RewardedVideo.h"
#include "src/services/UtilAnalytics.h"
#include "src/services/UtilHaptic.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

// ---- booking and presenting -------------------------------------------------------------------

void UIGame::CalcResult() {
    if (isLink()) {
        // A friend's puzzle: nothing is booked unless the visitor keeps it (OfferToKeepLink).
        m_GetCoin = 0;
        return;
    }
    if (isPicture()) {
        // The player's own picture: its grade and time are booked, no coins are paid.
        m_GetCoin = 0;
        user().myPictures.SetResult(Context().Tables(), m_PictureId, WholeSeconds(m_PlayTime));
        Save();
        return;
    }
    if (!m_Stage) return;
    User& u = user();
    const int id = m_Stage->id;
    const int starBefore = u.playStage.GetStar(id);                      // 1
    m_GetCoin = 0;                                                        // 2
    u.playStage.SetStage(Context().Tables(), id, WholeSeconds(m_PlayTime), m_GetCoin);
    if (engine::Text* t = rewardCoin.get()) t->SetText(CoinText(m_GetCoin));   // 3
    u.userInfo.AddCoin(m_GetCoin);                                        // 4
    if (starBefore == 0) m_IsFirstSuccess = true;                         // 5
    // The first solve of the land's last decoration stage earns the next land: the lobby's
    // presentation moves the player there at its end, and the save names it from now on.
    const auto& tables = Context().Tables();
    const int landId = u.playStage.curLandId();
    const auto row = tables.GetStage(id);
    if (m_IsFirstSuccess && u.playStage.GetStar(id) > 0 && row &&
        (row->stageCondition == StageCondition::Deco || row->stageCondition == StageCondition::ScriptPrince) &&
        tables.IsLastStageInLand(landId, id))
        if (auto next = tables.GetNextLand(landId)) u.playStage.SetEarnedLandId(next->id);
    Save();                                                               // 6
    UtilAnalytics::StageComplete(Tables().GetStageNum(id));
}

void UIGame::ShowResult() { StartRoutine(CoShowResult()); }

engine::Routine UIGame::CoShowResult() {
    co_await engine::Wait(0.7f);                                          // 1
    SetShown(resultRoot, true);                                           // 2
    if (engine::Text* t = resultSuccessDesc.get()) {
        t->SetText(UtilLocal::Get(engine::Random::Main().Range(1020, 1028)));
        ShowAnimated(engine::Ref<engine::Object>(&t->gameObject()));
    }
    co_await engine::Wait(0.5f);
    if (!isPicture()) {                                                   // 3 (the player's own pictures pay nothing)
        ShowAnimated(resultReward);
        // The coins earned take over from the coins on offer, whose figure would go stale once
        // the solution is doubled.
        ShowCoinLines(false);
    }
    co_await engine::Wait(0.5f);
    if (IsTutorialProgress() || m_GetCoin <= 0) {                         // 4
        ResultLastStep();
        co_await engine::NextFrame();
        co_return;
    }
    ShowAnimated(resultAdButton);
    StartOfferClock(1.5f + 3.5f);   // the offer stands 5 s: its ring shows the time left
    co_await engine::Wait(1.5f);
    ShowAnimated(resultAdQuitButton);                                     // 5
    co_await engine::Wait(3.5f);
    ResultLastStep();                                                     // 6
    co_await engine::NextFrame();
}

void UIGame::StartOfferClock(float seconds) {
    m_OfferClock.Kill();
    engine::Object* button = resultAdButton.get();
    engine::Object* ringObject = button ? button->FindChild("TimeRing") : nullptr;
    engine::Ring* ring = ringObject ? ringObject->GetComponent<engine::Ring>() : nullptr;
    if (!ring) return;
    ring->fill = 1.0f;
    engine::Ref<engine::Ring> ref(ring);
    m_OfferClock = engine::TweenFloat(1.0f, 0.0f, seconds, [ref](float v) {
                       if (engine::Ring* r = ref.get()) r->fill = v;
                   })
                       .SetEase(engine::Ease::Linear)
                       .SetOwner(ring->LifeToken());
}

void UIGame::OnAdCoinClick() {
    StopAllRoutines();
    engine::Ref<UIGame> self(this);
    RewardedVideo::Offer offer;
    offer.tag = "game_reward_coin_x2";
    offer.owner = LifeToken();
    offer.payout = [self](User&) -> int64_t { return self ? self->m_GetCoin : 0; };   // once more: the coins doubled
    offer.then = [self](bool rewarded) {
        UIGame* game = self.get();
        if (!game) return;
        if (rewarded) {
            game->m_GetCoin = game->m_GetCoin > std::numeric_limits<int32_t>::max() / 2 ? std::numeric_limits<int32_t>::max()
                                                                                       : game->m_GetCoin * 2;
            if (engine::Text* t = game->rewardCoin.get()) t->SetText(CoinText(game->m_GetCoin));
        }
        game->ResultLastStep();
    };
    RewardedVideo::Show(Context(), std::move(offer));
}

void UIGame::OnNoThanksClick() {
    StopAllRoutines();
    ResultLastStep();
}

void UIGame::ResultLastStep() { StartRoutine(CoResultLastStep()); }

engine::Routine UIGame::CoResultLastStep() {
    m_OfferClock.Kill();
    if (UIHintButton* b = hintButton.get()) b->gameObject().SetActive(false);   // 1
    if (UIHintBoard* b = hintBoard.get()) b->gameObject().SetActive(false);
    SetShown(resultAdButton, false);
    SetShown(resultAdQuitButton, false);
    if (m_GetCoin > 0) {                                                  // 2
        // The flight's label tells what the solution paid, doubled or not; the burst is always
        // the same size.
        if (UITopCoin* coin = TopCoin()) {
            const glm::vec3 start = coinStartPos ? coinStartPos.get()->transform().position() : glm::vec3(0.0f);
            coin->MoveCoin(m_GetCoin, start);
        }
        co_await engine::Wait(0.5f);
    }
    // The way on can cost coins (Next to a closed stage asks for its price): from here the
    // counter stays up beside it, after the flight's count as well, until the screen moves on.
    m_CounterBesideResult = true;
    HoldCoinCounter(true);
    User& u = user();                                                     // 3
    if (IsTutorialProgress()) {
        // Saved with the next save (the next stage's start).
        u.tutorial.SetState(static_cast<Tutorial::State>(static_cast<int>(u.tutorial.state()) + 1));
        if (UITutorialGame* t = tutorialGame.get()) t->ShowBottomButtons();
    } else {
        SetShown(resultBottomButtons, true);
        // The player's own pictures have no next stage: the way on is a retry or back to the list.
        if (engine::Object* buttons = resultBottomButtons.get())
            if (engine::Object* next = buttons->FindChild("NextButton")) next->SetActive(!isPicture());
        const Stage* record = m_Stage ? u.playStage.GetStage(m_Stage->id) : nullptr;
        if (record && record->paidCoin() < m_Stage->rewardMax) {
            SetShown(remainCoinRoot, true);
            if (engine::Text* t = remainCoin.get()) t->SetText("+" + std::to_string(m_Stage->rewardMax - record->paidCoin()));
        } else {
            SetShown(remainCoinRoot, false);
        }
        if (engine::Object* o = resultBottomButtons.get()) EntranceAnimation::PlayForward(*o);
    }
    if (isLink()) OfferToKeepLink();
    ShowDecoCinematic();                                                  // 4
    co_await engine::NextFrame();                                         // 5
}

bool UIGame::ShowDecoCinematic() {
    if (!m_IsFirstSuccess) return false;
    m_IsFirstSuccess = false;
    if (!m_Stage || !user().playStage.GetStage(m_Stage->id)) return false;
    if (m_Stage->stageCondition != StageCondition::Deco && m_Stage->stageCondition != StageCondition::ScriptPrince) return false;
    // The lobby's return callback receives this and presents the new decoration.
    OutMessage()["firststageid"] = m_Stage->id;
    StartLobby();
    return true;
}

// ---- the way on -------------------------------------------------------------------------------

void UIGame::OnNextClick() {
    if (!m_Stage) return;
    const auto& tables = Tables();
    std::shared_ptr<const TBStage> next;                                  // 1
    for (const auto& row : tables.GetStages())
        if (row->id > m_Stage->id) {
            next = row;
            break;
        }
    if (!next) {
        Views()->ShowTopToast(UtilLocal::Get(1050));
        return;
    }
    User& u = user();
    if (next->stageCondition == StageCondition::Deco) {                   // 2
        auto prev = tables.GetPrevDecoStage(next->id);
        if (prev && !u.playStage.GetStage(prev->id)) {
            Views()->ShowBasicOneButtonPopup([] {}, UtilLocal::Get(1048, {tables.GetStageNum(prev->id)}), UtilLocal::Get(1049));
            PlaySound("popup_negative");
            return;
        }
    }
    const int nextId = next->id;
    if (u.playStage.GetStage(nextId) || next->firstOpenCoin <= 0) {      // 3
        if (next->landId == m_Stage->landId) {
            PlaySound("se_cardopen");
            UtilHaptic::OpenStage();
            GameStart(nextId);
        } else {
            const int landId = next->landId;
            engine::Ref<UIGame> self(this);
            Views()->ShowBasicPopup(
                [self, landId] {
                    UIGame* game = self.get();
                    if (!game) return;
                    game->user().playStage.SetCurLandId(landId);
                    game->Save();
                    game->StartLandChange(landId);
                },
                [] {}, UtilLocal::Get(1040), UtilLocal::Get(1041));
            PlaySound("popup_natural");
        }
        return;
    }
    const int price = next->firstOpenCoin;                                // 4
    engine::Ref<UIGame> self(this);
    Views()->ShowBasicPopup(
        [self, nextId, price] {
            UIGame* game = self.get();
            if (!game) return;
            User& player = game->user();
            if (player.userInfo.coin() < price) {
                game->Views()->ShowAdCoinPopup();
                return;
            }
            // GameStart's own save books the payment; its new record opens the stage.
            player.userInfo.SetCoin(player.userInfo.coin() - price);
            game->GameStart(nextId);
        },
        [] {}, UtilLocal::Get(1028), UtilLocal::Get(1029, {price}), UtilLocal::Get(1042), UtilLocal::Get(1043));
    PlaySound("popup_natural");
}

void UIGame::StartLandChange(int landId) {
    if (!m_LandChangeHost) {
        engine::Object* o = engine::Object::Create("UIGameLandChange");
        engine::Engine::Current().scenes().MarkSurvivor(*o);
        m_LandChangeHost = o->AddComponent<UIGameRoutineHost>();
    }
    m_LandChangeHost.get()->StartRoutine(CoChangeLandAndGotoLobby(landId));
}

engine::Routine UIGame::CoChangeLandAndGotoLobby(int landId) {
    App().PushLandChangeLoading(landId);                                 // 1
    co_await engine::Wait(1.0f);
    auto land = Tables().GetLand(landId);                 // 2
    if (land) {
        engine::Ref<UIGame> self(this);
        IAppController* app = &App();
        app->LoadLand(land->resource, [self, app](bool success) {
            if (!success) return;   // the loading view stays in front
            app->EndLandChangeLoading();
            if (UIGame* game = self.get()) game->StartLobby();
        });
    } else {
        engine::Log::Error("play screen: land " + std::to_string(landId) + " is not in the land table");
    }
    co_await engine::NextFrame();                                         // 3
}

void UIGame::OnRetryClick() {
    if (isLink()) {
        PlaySound("se_cardopen");
        UtilHaptic::OpenStage();
        GameLinkStart(LinkPuzzleData(m_Link), false);
        return;
    }
    if (isPicture()) {
        PlaySound("se_cardopen");
        UtilHaptic::OpenStage();
        GamePictureStart(std::string(m_PictureId), std::filesystem::path(m_PictureModel));
        return;
    }
    if (!m_Stage) return;
    const int id = m_Stage->id;
    const Stage* record = user().playStage.GetStage(id);
    if (!record || record->paidCoin() < m_Stage->rewardMax) {
        PlaySound("se_cardopen");
        UtilHaptic::OpenStage();
        GameStart(id);
        return;
    }
    engine::Ref<UIGame> self(this);
    Views()->ShowBasicPopup(
        [self, id] {
            UIGame* game = self.get();
            if (!game) return;
            game->PlaySound("se_cardopen");
            UtilHaptic::OpenStage();
            game->GameStart(id);
        },
        [] {}, UtilLocal::Get(1033), UtilLocal::Get(1034));
    PlaySound("popup_natural");
}

// A friend's puzzle solved: keep it in My pictures (with this solve as its best) or just go on;
// either way the game's own lands come next. Asked once a solve.
void UIGame::OfferToKeepLink() {
    if (m_LinkOffered || !m_Link.model) return;
    m_LinkOffered = true;
    engine::Ref<UIGame> self(this);
    const std::string name = m_Link.model->name.empty() ? UtilLocal::Get(2343) : m_Link.model->name;
    Views()->ShowBasicPopup(
        [self] {
            if (UIGame* game = self.get(); game && game->m_Link.model) {
                const auto model = game->m_Link.model;   // the screen lets go of it as it leaves
                game->HideResult();
                game->App().LeaveLinkPuzzle(model.get(), WholeSeconds(game->m_PlayTime));
            }
        },
        [self] {
            if (UIGame* game = self.get()) {
                game->HideResult();
                game->App().LeaveLinkPuzzle(nullptr, 0);
            }
        },
        UtilLocal::Get(2336), UtilLocal::Get(2337, {FormatArg(name)}), UtilLocal::Get(2338), UtilLocal::Get(2339));
    PlaySound("popup_natural");
}

// ---- sharing ----------------------------------------------------------------------------------

void UIGame::OnShareClick() {
    UIViewManager* views = Views();
    UIView* share = views->GetRegisteredByName("UIShareScreenShot");
    if (!share) {
        engine::Log::Warning("play screen: there is no share view to open");
        return;
    }
    m_IsScreenShot = true;
    SetShown(resultRoot, false);
    views->PushView(share);   // its removal shows this screen, and ShowView brings the panel back
}

// ---- hints ------------------------------------------------------------------------------------

void UIGame::GiveHint() {
    if (UIHintBoard* b = hintBoard.get()) {
        b->gameObject().SetActive(true);
        EntranceAnimation::PlayForward(b->gameObject());
    }
    if (UIHintButton* b = hintButton.get()) b->gameObject().SetActive(false);
    if (UITutorialGame* t = tutorialGame.get()) {
        t->HideHint();
        // The tutorial's words stay: they now say what the board's dot and square mean.
        if (t->message && t->message->gameObject().activeSelf()) t->ShowMessage(UtilLocal::Get(1581));
    }
    m_IsHintClicked = true;
    // The attempt's clock starts again: stars and coins count from the hint.
    m_PlayTime = 0.0f;
    m_PlayClock = 0.0;
}

void UIGame::OnHintClick() {
    User& u = user();
    if (!u.hintEvent.IsCanReceive()) {
        engine::Ref<UIGame> self(this);
        RewardedVideo::Offer offer;
        offer.tag = "game_hint";
        offer.owner = LifeToken();
        offer.then = [self](bool rewarded) {
            if (UIGame* game = self.get(); game && rewarded) game->GiveHint();
        };
        RewardedVideo::Show(Context(), std::move(offer));
        engine::Log::Info("hint ad");
        return;
    }
    GiveHint();
    u.hintEvent.Reset();
    Save();
    engine::Log::Info("hint free");
}

void UIGame::OnTutorialHintClick() { GiveHint(); }
