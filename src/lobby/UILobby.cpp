#include "src/lobby/UILobby.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/services/AppStore.h"
#include "src/ui/EntranceAnimation.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/game/UIGame.h"
#include "src/data/TableManager.h"
#include "src/local/LocalManager.h"
#include "src/local/UtilLocal.h"
#include "src/lobby/DecoFraming.h"
#include "src/lobby/LandController.h"
#include "src/lobby/UILandChangeLoading.h"
#include "src/lobby/PrinceController.h"
#include "src/lobby/SceneChangeBirdController.h"
#include "src/lobby/ScrollRectEnsureVisible.h"
#include "src/lobby/UILandOwnerChat.h"
#include "src/lobby/UIStageBasicListItem.h"
#include "src/lobby/UIStageCard.h"
#include "src/lobby/UIStageDecoListItem.h"
#include "src/ui/RewardedVideo.h"
#include "src/ui/UIScriptToast.h"
#include "src/services/UtilHaptic.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UILobby)

IAppController& UILobby::App() const { return Context().App(); }
UIViewManager& UILobby::Views() const { return Context().Views(); }
const TableManager& UILobby::Tables() const { return Context().Tables(); }
User& UILobby::Player() const { return App().user(); }

void UILobby::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    reader.ObjectRef("basicListItemTemplate", basicListItemTemplate);
    reader.ObjectRef("decoListItemTemplate", decoListItemTemplate);
    reader.ObjectRef("stageScrollParent", stageScrollParent);
    reader.ComponentRef("landName", landName);
    reader.ObjectRef("main", main);
    reader.ObjectRef("scriptToast", scriptToast);
    reader.ComponentRef("landOwnerChat", landOwnerChat);
    reader.ObjectRef("sideMenu", sideMenu);
    reader.ComponentRef("canvas", canvas);
    reader.ComponentRef("canvasGroup", canvasGroup);
    reader.ComponentRef("graphicRaycaster", graphicRaycaster);
    reader.ObjectRef("lobbyTimeEvent", lobbyTimeEvent);
    reader.ComponentRef("scrollRectEnsureVisible", scrollRectEnsureVisible);
    reader.ComponentRef("scrollRect", scrollRect);
    reader.ObjectRef("decoSkipButton", decoSkipButton);
}

void UILobby::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnLobbyTimeEventClick", [this] { OnLobbyTimeEventClick(); });
    handlers.Bind("OnSideMenuClick", [this] { OnSideMenuClick(); });
    handlers.Bind("OnZoomInClick", [this] { OnZoomInClick(); });
    handlers.Bind("OnDecoSkipClick", [this] { OnDecoSkipClick(); });
}

// ---- showing --------------------------------------------------------------------------------

void UILobby::ShowView() {
    if (m_IsGameStart) return;
    gameObject().SetActive(true);
    // A presentation that began in the return callback (just before this) keeps its Skip button.
    if (engine::Object* o = decoSkipButton.get(); o && !m_IsDecoCinematic) o->SetActive(false);
    IAppController& app = App();
    const int curLand = Player().playStage.curLandId();
    if (m_CurLandId != curLand) {
        m_CurLandId = curLand;
        BuildList();
        app.UpdateDeco();
        StartRoutine(CoCenterOnLastPlayStage());
    }
    app.SetActiveBlurMainCamera(false, 0.0f, 1.0f);
    RefreshRows();
    if (auto land = Tables().GetLand(curLand))
        if (engine::Text* t = landName.get()) t->SetText(UtilLocal::Get(land->landName));
    if (m_IsGameStart || m_IsDecoCinematic || Player().tutorial.IsProgress()) return;
    FadeIn([this](float v) {
        if (v >= 1.0f) App().ShowAttendance();
    });
}

// The object is switched off only when the fade reports 1. A FadeIn begun within those 0.4 s kills
// the tween, so the object then stays on.
void UILobby::HideView() {
    if (m_IsGameStart) return;
    FadeOut([this](float v) {
        if (v >= 1.0f) gameObject().SetActive(false);
    });
}

void UILobby::HideTransparentView() { HideView(); }

void UILobby::Update() {
    if (m_IsDecoCinematic) {
        // A tap on the land during the presentation hurries it: see OnPresentationTap. A tap on the
        // skip button is the button's.
        engine::Input& in = engine::Engine::Current().input();
        if (in.GetPointerDown()) {
            engine::Object* skip = decoSkipButton.get();
            const engine::RectTransform* rt = skip && skip->activeInHierarchy() ? engine::RectTransform::Of(*skip) : nullptr;
            if (!rt || !rt->ContainsScreenPoint(in.pointerPosition())) OnPresentationTap();
        }
    }
    engine::Object* gift = lobbyTimeEvent.get();
    if (!gift) return;
    const bool ready = Player().lobbyTimeEvent.IsGet(Tables());
    if (ready && !gift->activeSelf()) gift->SetActive(true);
    else if (!ready && gift->activeSelf()) gift->SetActive(false);
}

void UILobby::RefreshRows() {
    for (auto& row : m_StageListItems) {
        engine::Object* o = row.get();
        if (!o) continue;
        if (auto* basic = o->GetComponent<UIStageBasicListItem>()) {
            if (basic->first) basic->first->UpdateUI();
            if (basic->second) basic->second->UpdateUI();
        } else if (auto* deco = o->GetComponent<UIStageDecoListItem>()) {
            deco->UpdateUI();
        }
    }
}

// ---- the list -------------------------------------------------------------------------------

void UILobby::BuildList() {
    for (auto& row : m_StageListItems)
        if (engine::Object* o = row.get()) engine::Object::DestroyImmediate(o);
    m_StageListItems.clear();
    engine::Object* parent = stageScrollParent.get();
    if (!parent) return;
    auto append = [&](engine::Object* templ) -> engine::Object* {
        if (!templ) return nullptr;
        engine::Object* row = engine::Object::Instantiate(*templ, parent);
        row->SetName(templ->name());
        // The copy's parts point at the template's until they are bound to their own.
        for (auto* card : row->GetComponentsInChildren<UIStageCard>(true)) card->Rebind();
        if (auto* basic = row->GetComponent<UIStageBasicListItem>()) basic->Rebind();
        if (auto* deco = row->GetComponent<UIStageDecoListItem>()) deco->Rebind();
        row->SetActive(true);
        if (LocalManager::HasInstance()) LocalManager::Instance()->ChangeFontIfLoaded(row);
        m_StageListItems.emplace_back(row);
        return row;
    };
    for (const auto& s : Tables().GetStagesByLand(m_CurLandId)) {
        engine::Object* last = m_StageListItems.empty() ? nullptr : m_StageListItems.back().get();
        if (s->stageCondition == StageCondition::Deco || s->stageCondition == StageCondition::ScriptPrince) {
            engine::Object* row = append(decoListItemTemplate.get());
            if (auto* deco = row ? row->GetComponent<UIStageDecoListItem>() : nullptr) deco->Init(s->id, *this);
            continue;
        }
        auto* lastBasic = last ? last->GetComponent<UIStageBasicListItem>() : nullptr;
        if (!last || !lastBasic || lastBasic->IsInit()) {
            engine::Object* row = append(basicListItemTemplate.get());
            lastBasic = row ? row->GetComponent<UIStageBasicListItem>() : nullptr;
        }
        if (lastBasic) lastBasic->Init(s->id, *this);
    }
    // A row left with one card (before a decoration's row, or at the end) shows it in the middle.
    for (auto& row : m_StageListItems)
        if (auto* basic = row ? row->GetComponent<UIStageBasicListItem>() : nullptr) basic->CentreALoneCard();
}

// Cards that have no stage are left out, so a half-filled row gives one id. Rows whose object is
// gone are skipped altogether, so an index here need not match one in m_StageListItems.
std::vector<std::vector<int>> UILobby::RowStageIds() const {
    std::vector<std::vector<int>> rows;
    for (auto& r : m_StageListItems) {
        engine::Object* o = r.get();
        if (!o) continue;
        std::vector<int> ids;
        if (auto* basic = o->GetComponent<UIStageBasicListItem>()) {
            if (basic->first && basic->first->IsInit()) ids.push_back(basic->first->id());
            if (basic->second && basic->second->IsInit()) ids.push_back(basic->second->id());
        } else if (auto* deco = o->GetComponent<UIStageDecoListItem>()) {
            if (deco->card && deco->card->IsInit()) ids.push_back(deco->card->id());
        }
        rows.push_back(std::move(ids));
    }
    return rows;
}

// IsInit is tested before the id, so a card without a stage cannot match by accident. Null means
// the list holds no such stage, and the centring methods then leave the scroll where it is.
engine::Object* UILobby::FindRowOf(int stageId) const {
    for (auto& r : m_StageListItems) {
        engine::Object* o = r.get();
        if (!o) continue;
        if (auto* basic = o->GetComponent<UIStageBasicListItem>()) {
            if ((basic->first && basic->first->IsInit() && basic->first->id() == stageId) ||
                (basic->second && basic->second->IsInit() && basic->second->id() == stageId))
                return o;
        } else if (auto* deco = o->GetComponent<UIStageDecoListItem>()) {
            if (deco->card && deco->card->IsInit() && deco->card->id() == stageId) return o;
        }
    }
    return nullptr;
}

void UILobby::CenterOnLastPlayStage() { StartRoutine(CoCenterOnLastPlayStage()); }

engine::Routine UILobby::CoCenterOnLastPlayStage() {
    co_await engine::NextFrame();
    ScrollRectEnsureVisible* scroll = scrollRectEnsureVisible.get();
    const Stage* last = Player().playStage.GetLastOpenStageInLand(Tables(), Player().playStage.curLandId());
    engine::Object* row = nullptr;
    if (last) row = FindRowOf(last->id());
    else if (!m_StageListItems.empty()) row = m_StageListItems.front().get();
    if (scroll && row)
        if (auto* rt = engine::RectTransform::Of(*row)) scroll->CenterOnItem(*rt);
    co_await engine::NextFrame();
}

void UILobby::CenterOnStage(int stageId, bool isAnim) {
    engine::Object* row = FindRowOf(stageId);
    ScrollRectEnsureVisible* scroll = scrollRectEnsureVisible.get();
    auto* rt = row ? engine::RectTransform::Of(*row) : nullptr;
    if (!rt || !scroll) return;
    if (isAnim) scroll->CenterOnItemByAnim(*rt, 7.0f);
    else scroll->CenterOnItem(*rt);
}

// When the next stage belongs to a land whose list has not been built, FindRowOf finds no row and
// nothing scrolls.
void UILobby::CenterOnNextStage(int curStageId) {
    auto next = Tables().GetNextStage(curStageId);
    if (!next) return;
    engine::Object* row = FindRowOf(next->id);
    ScrollRectEnsureVisible* scroll = scrollRectEnsureVisible.get();
    auto* rt = row ? engine::RectTransform::Of(*row) : nullptr;
    if (!rt || !scroll) return;
    scroll->CenterOnItemByAnim(*rt, row->GetComponent<UIStageBasicListItem>() ? 14.0f : 20.0f);
}

// ---- cards ----------------------------------------------------------------------------------

void UILobby::OnStageClick(int stageId) {
    auto& user = Player();
    const auto& tables = Tables();
    UIViewManager* views = &Views();
    const auto row = tables.GetStage(stageId);
    // A stage with a record has been opened before, so neither the decoration check nor the price
    // below applies to it again.
    if (const Stage* p = user.playStage.GetStage(stageId)) {
        // Once the coins paid out reach the stage's maximum the player is asked first. With
        // rewardMax 100, a paidCoin of 100 brings the popup, while 99 starts the stage directly.
        if (row && p->paidCoin() >= row->rewardMax) {
            views->ShowBasicPopup([this, stageId] { SelStage(stageId); }, [] {}, UtilLocal::Get(1033), UtilLocal::Get(1034));
            Context().PlayOneShot("popup_natural", 1.0f);
            return;
        }
    } else if (row) {
        if (row->stageCondition == StageCondition::Deco) {
            // A decoration stage can be opened only when the decoration stage before it has at
            // least one star. Otherwise the popup's callback scrolls to that earlier stage, and no
            // coins are taken.
            if (auto prev = tables.GetPrevDecoStage(stageId); prev && user.playStage.GetStar(prev->id) == 0) {
                const int prevId = prev->id;
                views->ShowBasicOneButtonPopup([this, prevId] { CenterOnStage(prevId, true); },
                                               UtilLocal::Get(1048, {FormatArg(tables.GetStageNum(prevId))}), UtilLocal::Get(1049));
                Context().PlayOneShot("popup_negative", 1.0f);
                return;
            }
        }
        // Having exactly the price is enough: with a firstOpenCoin of 300, 299 coins lead to the
        // ad offer and 300 coins leave 0. Nothing has been deducted when the offer appears.
        if (user.userInfo.coin() < static_cast<int64_t>(row->firstOpenCoin)) {
            views->ShowAdCoinPopup();
            return;
        }
        user.userInfo.SetCoin(user.userInfo.coin() - row->firstOpenCoin);
        App().SaveAppLocalData();
        if (UITopCoin* coin = views->topCoin.get()) coin->RefreshCoin(0.0f);
    }
    SelStage(stageId);
}

void UILobby::SelStage(int stageId) {
    if (m_IsGameStart) return;
    // Set before the fade rather than after it. In those 0.4 s a second SelStage, a ShowView or a
    // HideView returns early instead of replacing the tween that is to call StartGame.
    m_IsGameStart = true;
    App().SetActiveBlurMainCamera(true, 1.0f, 1.0f);
    // std::function copies its lambda, so the flag is shared through a pointer and all copies see
    // it. It keeps the start to one run even if the tween reports its end value twice.
    auto started = std::make_shared<bool>(false);
    FadeOut([this, stageId, started](float v) {
        if (v < 1.0f || *started) return;
        *started = true;
        if (Views().Find<UIGame>()) return;
        gameObject().SetActive(false);
        // The callback is held until the play screen returns, so it carries a Ref and checks it
        // instead of relying on this pointer.
        engine::Ref<UILobby> self(this);
        App().StartGame(stageId, [self](ViewMessage& message) {
            if (UILobby* l = self.get()) l->ReturnCallback(message);
        });
    });
    Context().PlayOneShot("se_cardopen", 1.0f);
    UtilHaptic::OpenStage();
}

// ---- buttons --------------------------------------------------------------------------------

void UILobby::OnLobbyTimeEventClick() {
    if (!Player().lobbyTimeEvent.IsGet(Tables())) return;
    RewardedVideo::Offer offer;
    offer.tag = "lobby_time_event";
    offer.payout = [tables = &Tables()](User& user) -> int64_t {
        const int amount = user.lobbyTimeEvent.GetCoinAmount(*tables);
        user.lobbyTimeEvent.Reset();
        return amount;
    };
    offer.coinToast = true;
    offer.refreshCoinDelay = 0.1f;
    RewardedVideo::Show(Context(), std::move(offer));
}

void UILobby::OnSideMenuClick() {
    Views().PushViewByName("UISideMenu");
    Context().PlayOneShot("se_menuopen", 1.0f);
}

void UILobby::OnZoomInClick() { Views().PushViewByName("UILobbyZoom"); }

void UILobby::OnDecoSkipClick() {
    if (engine::Object* o = decoSkipButton.get()) o->SetActive(false);
    m_PresentationSkipped = true;
}

void UILobby::OnPresentationTap() {
    if (!m_IsDecoCinematic) return;
    auto* toast = scriptToast ? scriptToast->GetComponent<UIScriptToast>() : nullptr;
    if (m_PresentationLineShown) {
        // The story line is up: the first tap shows the rest of it at once, the next goes on.
        if (toast && toast->IsShowing()) toast->Complete();
        else m_PresentationGoOn = true;
        return;
    }
    m_PresentationHurry = true;   // before the line: what is still to come comes at once
}

engine::Routine UILobby::CoPresentationWait(float seconds) {
    float elapsed = 0.0f;
    while (elapsed < seconds && !m_PresentationSkipped && !m_PresentationHurry) {
        co_await engine::NextFrame();
        elapsed += engine::Engine::Current().time().deltaTime;
    }
}

// ---- fades ----------------------------------------------------------------------------------

void UILobby::CollectFadeMaterials() {
    // The materials are gathered anew for each fade, since BuildList may have replaced the rows
    // since the last one. Each root searched gives at most one material, that of its first enabled
    // renderer on an active object.
    m_FadeMaterials.clear();
    auto firstVisible = [](engine::Object* root) -> std::shared_ptr<engine::Material> {
        if (!root) return nullptr;
        for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(false))
            if (r->enabled()) return r->material();
        return nullptr;
    };
    for (auto& row : m_StageListItems) {
        engine::Object* o = row.get();
        if (!o) continue;
        // A basic row gives up to two materials, one from each card's modelRoot; any other row is
        // searched from its top and gives one at most.
        if (auto* basic = o->GetComponent<UIStageBasicListItem>()) {
            for (auto* card : {basic->first.get(), basic->second.get()})
                if (card)
                    if (auto m = firstVisible(card->modelRoot.get())) m_FadeMaterials.push_back(m);
        } else if (auto m = firstVisible(o)) {
            m_FadeMaterials.push_back(m);
        }
    }
}

void UILobby::ApplyFade(float v) {
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = v;
    for (auto& m : m_FadeMaterials) {
        glm::vec4 c = m->color();
        // Materials with Model2DAlpha in their name are see-through even when fully shown: at v =
        // 1 they reach 0.38 and at v = 0.5 they have 0.19, where the others have 1 and 0.5. The
        // rest of the colour is kept.
        c.a = m->name().find("Model2DAlpha") != std::string::npos ? 0.38f * v : v;
        m->SetColorTint(c);
    }
    if (HasContext() && Context().views)
        if (UITopCoin* coin = Context().views->topCoin.get()) coin->SetLerp(v);
}

void UILobby::FadeIn(std::function<void(float)> callback) {
    m_ChangeTweener.Kill();
    CollectFadeMaterials();
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    SetIsBackButton(false);
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
    engine::Ref<UILobby> self(this);
    m_ChangeTweener = engine::TweenFloat(0.0f, 1.0f, 1.0f, [self, callback](float v) {
        UILobby* l = self.get();
        if (!l) return;
        l->ApplyFade(v);
        if (callback) callback(v);
        // The lobby answers once it can be seen (a third of the way in), not only when the fade
        // has ended: after the side menu closes it looks ready well before then.
        if (v >= kInputFromAlpha)
            if (auto* r = l->graphicRaycaster.get(); r && !r->enabled()) r->SetEnabled(true);
        if (v >= 1.0f) l->SetIsBackButton(true);
    }).SetEase(engine::Ease::Linear).SetOwner(LifeToken());
}

void UILobby::FadeOut(std::function<void(float)> callback) {
    m_ChangeTweener.Kill();
    CollectFadeMaterials();
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    SetIsBackButton(false);
    // The fade starts from the alpha of the moment, so breaking into a FadeIn causes no jump. From
    // 0.6 it still takes 0.4 s to reach 0.
    const float from = canvasGroup ? canvasGroup->alpha : 1.0f;
    engine::Ref<UILobby> self(this);
    m_ChangeTweener = engine::TweenFloat(from, 0.0f, 0.4f, [self, callback](float v) {
        UILobby* l = self.get();
        if (!l) return;
        l->ApplyFade(v);
        // The callback gets progress towards hidden, the reverse of the alpha: starting at alpha
        // 0.6 it runs from 0.4 to 1. That lets callers test for 1 after either fade.
        if (callback) callback(1.0f - v);
    }).SetEase(engine::Ease::Linear).SetOwner(LifeToken());
}

// ---- back from a stage: the decoration presentation ------------------------------------------

void UILobby::ReturnCallback(ViewMessage& message) {
    // The type checks come before the read, because the message may be no object or may lack the
    // key; the lobby then just becomes usable again without a presentation.
    if (message.is_object() && message.contains("firststageid") && message["firststageid"].is_number_integer()) {
        const int stageId = message["firststageid"].get<int>();
        if (Player().playStage.GetStage(stageId)) {
            gameObject().SetActive(true);
            StartRoutine(CoFirstStage(stageId));
        }
    }
    // Cleared on every return, with or without a presentation. From here on ShowView, HideView and
    // SelStage take effect again.
    m_IsGameStart = false;
}

engine::Routine UILobby::CoFirstStage(int stageId) {
    IAppController* app = &App();
    const auto& tables = Tables();
    const auto row = tables.GetStage(stageId);
    const int landId = Player().playStage.curLandId();

    // 1. Into the land.
    CenterOnStage(stageId, false);
    m_IsDecoCinematic = true;
    m_PresentationSkipped = m_PresentationHurry = m_PresentationGoOn = m_PresentationLineShown = false;
    SetIsBackButton(false);
    if (engine::Object* o = main.get()) o->SetActive(false);
    // Skip is there from the start; a tap on the land hurries the presentation along.
    if (engine::Object* skip = decoSkipButton.get()) {
        skip->SetActive(true);
        EntranceAnimation::PlayForward(skip);
    }
    app->LandZoomIn(true);
    co_await CoPresentationWait(1.5f);

    // 2-4. The new decoration rises in the upper middle of the picture, the land's last one too;
    // after the land's last stage the bird comes for the prince.
    LandController* land = app->landController();
    engine::Object* shownDeco = nullptr;   // the bubble keeps off it
    if (row && row->stageCondition == StageCondition::Deco && land) {
        // The shot shows the new decoration whole, with nothing in front of it, and the owner
        // beside it (on the land's last always, else when she can be), her bubble off it.
        const bool last = tables.IsLastStageInLand(landId, stageId);
        DecoFraming::Subject subject = DecoFraming::ForStage(*land, row->resource, last, false);
        if (UILandOwnerChat* chat = landOwnerChat.get())
            if (auto* rt = engine::RectTransform::Of(chat->gameObject())) subject.bubbleSize = rt->size();
        engine::Object* deco = subject.deco;
        shownDeco = deco;
        if (deco) app->LandFrame(subject, 1.0f);
        co_await CoPresentationWait(1.0f);
        land = app->landController();
        if (land && deco) {
            land->ShowDecoByAnimation(row->resource);
            co_await CoPresentationWait(1.0f);
            co_await CoPresentationWait(2.0f);
        }
        land = app->landController();
        if (land && last) {
            land->ShowBird();
            // The camera steps back to take in the bird where it will perch too, so the player
            // sees the bird the owner speaks of beside her and the finished land's last decoration.
            subject.hasExtra = DecoFraming::PerchBox(*land, subject.extra);
            if (deco && subject.hasExtra) app->LandFrame(subject, 1.8f);
            else if (deco) app->LandZoomIn(true);
            co_await CoPresentationWait(2.0f);
        }
    }

    // What the story brings with an owner's stage (Biscuit, the crabs) comes in before she speaks of it.
    if (row && row->stageCondition == StageCondition::ScriptPrince && land && !land->FindArrivals(row->resource).empty()) {
        land->ShowDecoByAnimation(row->resource);
        co_await engine::Wait(2.5f);
    }

    // 5. The owner speaks: over the prince, or over the decoration named after the owner's stage.
    land = app->landController();
    if (land) {
        engine::Object* target = nullptr;
        auto landRow = tables.GetLand(landId);
        auto owner = landRow ? tables.GetStage(landRow->ownerStageId) : nullptr;
        PrinceController* prince = land->princeController.get();
        if (!owner || (prince && prince->gameObject().name() == owner->resource)) {
            target = prince ? &prince->gameObject() : nullptr;
        } else {
            target = land->FindDeco(owner->resource);
        }
        if (target)
            if (UILandOwnerChat* chat = landOwnerChat.get()) chat->Show(target, canvas.get(), shownDeco);
        co_await CoPresentationWait(0.7f);
    }

    // 6. The story line.
    ShowStory(row ? row->scriptString : 0);
    m_PresentationLineShown = true;
    m_PresentationHurry = false;

    // 7. It stays for 15 s, until skipped, or until a tap once the line stands whole.
    float elapsed = 0.0f;
    while (elapsed < 15.0f && !m_PresentationSkipped && !m_PresentationGoOn) {
        co_await engine::NextFrame();
        elapsed += engine::Engine::Current().time().deltaTime;
    }

    // 8. Out of the land.
    if (engine::Object* o = decoSkipButton.get()) o->SetActive(false);
    HideStory();
    if (UILandOwnerChat* chat = landOwnerChat.get()) chat->gameObject().SetActive(false);
    app->LandZoomOut(true);
    co_await engine::Wait(2.0f);

    // 9. The lobby comes back.
    if (engine::Object* o = main.get()) o->SetActive(true);
    auto ended = std::make_shared<bool>(false);
    FadeIn([this, stageId, ended](float v) {
        if (v < 1.0f || *ended) return;
        *ended = true;
        EndOfPresentation(stageId);
    });
    co_await engine::NextFrame();
}

void UILobby::EndOfPresentation(int stageId) {
    IAppController& app = App();
    const auto& tables = Tables();
    auto& user = Player();
    const int landId = user.playStage.curLandId();
    if (tables.IsLastStageInLand(landId, stageId)) {
        if (auto next = tables.GetNextLand(landId)) {
            app.PushLandChangeLoading(next->id);
            user.playStage.SetCurLandId(next->id);
            app.SaveAppLocalData();
            Invoke(1.1f, [this] { LoadNextLand(); });
        } else if (!Views().PushViewByName("UIEnding")) {
            // The end of the journey (UIEnding); without it, a word that every stage is solved.
            Views().ShowTopToast(UtilLocal::Get(1050));
            if (LandController* land = app.landController()) land->HideBird();
        }
    }
    SetIsBackButton(true);
    m_IsDecoCinematic = false;
    CenterOnNextStage(stageId);
    if (user.attendanceEvent.IsCanReceive()) app.SetAttendanceNoTouch(true);
    Invoke(1.0f, [this] { ShowLastPopup(); });
}

void UILobby::LoadNextLand() {
    auto land = Player().playStage.GetCurLandTable(Tables());
    if (!land) return;
    const bool loadingOpen = Views().Find<UILandChangeLoading>() != nullptr;
    engine::Ref<UILobby> self(this);
    App().LoadLand(land->resource, [self, loadingOpen](bool ok) {
        UILobby* lobby = self.get();
        if (!ok || !loadingOpen || !lobby) return;
        if (auto* loading = lobby->Views().Find<UILandChangeLoading>()) loading->EndLoading();
    });
}

void UILobby::ShowLastPopup() {
    IAppController& app = App();
    auto& user = Player();
    // The attendance goes first and ends the method, so the two popups never come up together.
    if (user.attendanceEvent.IsCanReceive()) {
        app.ShowAttendance();
        return;
    }
    if (!IsReviewDue(user)) return;
    Views().ShowBasicPopup([] { AppStore::OpenStorePage(); }, [] {}, UtilLocal::Get(1055));
    // Recorded when the prompt is shown, not when it is accepted, so it appears once whatever the
    // player answers.
    user.history.SetIsShowReview(true);
    app.SaveAppLocalData();
}

bool UILobby::IsReviewDue(const User& user) const {
    if (user.attendanceEvent.IsCanReceive() || user.history.isShowReview()) return false;
    const Stage* last = user.playStage.GetLastOpenStageInLand(Tables(), user.playStage.curLandId());
    const auto& tables = Tables();
    return last && tables.GetStageNum(last->id()) >= tables.GetCommon(CommonId::ReviewLimitStage);
}

// The story line: a UIScriptToast, or a plain label that fades in and out.
void UILobby::ShowStory(int textKey) {
    engine::Object* toast = scriptToast.get();
    if (!toast) return;
    const std::string text = UtilLocal::Get(textKey);
    if (auto* t = toast->GetComponent<UIScriptToast>()) {
        t->Show(text);
        return;
    }
    if (auto* label = toast->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    toast->SetActive(true);
    if (auto* group = toast->GetComponent<engine::CanvasGroup>()) {
        engine::Ref<engine::CanvasGroup> ref(group);
        // A fade-out left from HideStory would go on lowering the alpha and then switch the toast
        // off under the new text.
        engine::KillTweens(group);
        group->alpha = 0.0f;
        engine::TweenFloat(0.0f, 1.0f, 2.0f, [ref](float v) {
            if (auto* g = ref.get()) g->alpha = v;
        }).SetEase(engine::Ease::Linear).SetTarget(group).SetOwner(group->LifeToken());
    }
}

void UILobby::HideStory() {
    engine::Object* toast = scriptToast.get();
    if (!toast) return;
    if (auto* t = toast->GetComponent<UIScriptToast>()) {
        t->Hide();
        return;
    }
    auto* group = toast->GetComponent<engine::CanvasGroup>();
    if (!group) {
        toast->SetActive(false);
        return;
    }
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::Ref<engine::Object> obj(toast);
    engine::KillTweens(group);
    // Starts from the present alpha because the story may still be fading in: 1.5 s after
    // ShowStory its 2 s fade stands at about 0.75. The toast is switched off only once the fade is
    // complete.
    engine::TweenFloat(group->alpha, 0.0f, 1.5f, [ref](float v) {
        if (auto* g = ref.get()) g->alpha = v;
    }).OnComplete([obj] {
        if (auto* o = obj.get()) o->SetActive(false);
    }).SetTarget(group).SetOwner(group->LifeToken());
}
