#include "src/lobby/UIStageCard.h"

#include "src/local/UILocalText.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/data/TableManager.h"
#include "src/lobby/PictureMesh.h"
#include "src/user/Card.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UIStageCard)

namespace {
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (engine::Object* p = o.get()) p->SetActive(shown);
}
}  // namespace

// After a copy the references may still point into the template, so each is looked up again by its
// stored path below this object. A field without a stored path, or whose object is not found,
// keeps its reference.
void UIStageCard::Rebind() {
    auto find = [this](const char* key) -> engine::Object* {
        auto it = m_Paths.find(key);
        if (it == m_Paths.end()) return nullptr;
        return it->second == "." ? &gameObject() : gameObject().FindChild(it->second);
    };
    if (engine::Object* o = find("frontImage")) frontImage = engine::Ref<engine::Image>(o->GetComponent<engine::Image>());
    if (engine::Object* o = find("backImage")) backImage = engine::Ref<engine::Image>(o->GetComponent<engine::Image>());
    if (engine::Object* o = find("front")) front = engine::Ref<engine::Object>(o);
    if (engine::Object* o = find("back")) back = engine::Ref<engine::Object>(o);
    if (engine::Object* o = find("modelRoot")) modelRoot = engine::Ref<engine::Object>(o);
    if (engine::Object* o = find("star1")) star1 = engine::Ref<engine::Object>(o);
    if (engine::Object* o = find("star2")) star2 = engine::Ref<engine::Object>(o);
    if (engine::Object* o = find("star3")) star3 = engine::Ref<engine::Object>(o);
    if (engine::Object* o = find("num")) num = engine::Ref<engine::Text>(o->GetComponent<engine::Text>());
    if (engine::Object* o = find("rewardRoot")) rewardRoot = engine::Ref<engine::Object>(o);
    if (engine::Object* o = find("remainCoin")) remainCoin = engine::Ref<engine::Text>(o->GetComponent<engine::Text>());
    if (engine::Object* o = find("lockRoot")) lockRoot = engine::Ref<engine::Object>(o);
}

void UIStageCard::LoadFields(const engine::SceneReader& reader) {
    for (const char* key : {"frontImage", "backImage", "front", "back", "modelRoot", "star1", "star2", "star3", "num", "rewardRoot", "remainCoin", "lockRoot"})
        if (reader.Has(key) && reader.json()[key].is_string()) {
            // Stores "@a/b" as "a/b" and "@." as ".", which Rebind reads as this object. A new
            // reference needs its key in this list as well as in Rebind to survive copying.
            std::string v = reader.json()[key].get<std::string>();
            if (v.size() > 1 && v[0] == '@' && v[1] != '/') m_Paths[key] = v.substr(1);
        }
    reader.ComponentRef("frontImage", frontImage);
    reader.ComponentRef("backImage", backImage);
    reader.ObjectRef("front", front);
    reader.ObjectRef("back", back);
    reader.ObjectRef("modelRoot", modelRoot);
    reader.ObjectRef("star1", star1);
    reader.ObjectRef("star2", star2);
    reader.ObjectRef("star3", star3);
    reader.ComponentRef("num", num);
    reader.ObjectRef("rewardRoot", rewardRoot);
    reader.ObjectRef("lockRoot", lockRoot);
    reader.ComponentRef("remainCoin", remainCoin);
}

void UIStageCard::Awake() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

// Needs m_Context, so it may be used only after Init.
User& UIStageCard::Player() const { return m_Context->App().user(); }

void UIStageCard::Init(int id, const GameContext& context, std::function<void(int)> clickCallback) {
    // The address is kept, not a copy, so the context has to outlive the card. It and m_Id are set
    // before the routine starts, because the routine reads both.
    m_Context = &context;
    m_ClickCallback = std::move(clickCallback);
    m_Id = id;
    gameObject().SetActive(true);   // an empty slot of a row stays hidden until it gets a stage
    if (engine::Text* t = num.get()) t->SetText(std::to_string(context.Tables().GetStageNum(id)));
    // A repeated Init changes the stage id, number and callback but does not add a second model
    // under modelRoot.
    if (m_IsInit) return;
    StartRoutine(CoLoadModel());
    m_IsInit = true;
}

engine::Routine UIStageCard::CoLoadModel() {
    auto row = m_Context->Tables().GetStage(m_Id);
    if (row) {
        const Stage* progress = Player().playStage.GetStage(m_Id);
        auto mesh = PictureMesh::Build(std::string(UIPath) + row->resource, kModelHeight, false);
        if (!mesh) {
            engine::Log::Error("UIStageCard: no display model " + std::string(UIPath) + row->resource);
        } else if (engine::Object* root = modelRoot.get()) {
            engine::Object* copy = engine::Object::Create(row->resource, root);
            copy->transform().SetLocalScale(glm::vec3(1.0f));
            copy->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            // The new object takes its parent's layer, so a camera that selects by layer treats
            // the model like the rest of the card.
            copy->SetLayerRecursively(root->layer());
            copy->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
            copy->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Velomar/UnlitVertexColor"));
        }
        // Decided even when the model is missing, so the card still shows a face: the front once
        // the stage has a star, the back otherwise.
        if (progress && progress->star() > 0) {
            Open(*progress);
        } else {
            SetShown(front, false);
            SetShown(back, true);
        }
    }
    // The work above is done before this first wait; the co_await makes the function a routine
    // that StartRoutine can take.
    co_await engine::NextFrame();
}

void UIStageCard::Open(const Stage&) {
    SetShown(front, true);
    SetShown(back, false);
}

void UIStageCard::OnClick() {
    if (m_ClickCallback) m_ClickCallback(m_Id);
}

void UIStageCard::SetPill(Pill pill) {
    m_Pill = pill;
    engine::Object* root = rewardRoot.get();
    if (!root) return;
    struct Look {
        glm::vec4 pill, amount;
        const char* icon;   // null: none
    };
    static const Look looks[] = {
        {{0.169f, 0.200f, 0.345f, 0.816f}, {1.0f, 0.878f, 0.4f, 1.0f}, "UI/coin"},   // Reward: navy, gold figures
        {{0.824f, 0.333f, 0.227f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, "UI/lock"},       // Price: brick red, a padlock
        {{0.184f, 0.620f, 0.384f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, nullptr},         // New: green
    };
    const Look& look = looks[static_cast<int>(pill)];
    if (auto* image = root->GetComponent<engine::Image>()) image->color = look.pill;
    if (engine::Text* t = remainCoin.get()) t->color = look.amount;
    if (engine::Object* icon = root->FindChild("Coin")) {
        icon->SetActive(look.icon != nullptr);
        if (auto* image = icon->GetComponent<engine::Image>(); image && look.icon) image->SetSprite(look.icon);
    }
    // Without an icon the word stands in the middle of the pill.
    if (engine::Text* t = remainCoin.get())
        if (auto* rt = engine::RectTransform::Of(t->gameObject())) rt->SetOffsetMin({look.icon ? 50.0f : 6.0f, rt->offsetMin().y});
}

// Static, so the rule can be asked for a stage without a card. A stage of another kind, one with a
// progress entry or one with no previous decoration stage is not locked. If the previous one has 0
// stars the result is true; from 1 star on it is false.
bool UIStageCard::IsLocked(const GameContext& context, int stageId) {
    // The lobby's rule for a tap: an unopened decoration stage whose previous one is unsolved.
    const auto& tables = context.Tables();
    User& user = context.App().user();
    const auto row = tables.GetStage(stageId);
    if (!row || row->stageCondition != StageCondition::Deco || user.playStage.GetStage(stageId)) return false;
    const auto prev = tables.GetPrevDecoStage(stageId);
    return prev && user.playStage.GetStar(prev->id) == 0;
}

void UIStageCard::UpdateUI() {
    if (!m_Context) return;   // an empty slot: no stage, nothing to show
    auto& user = Player();
    const auto& tables = m_Context->Tables();
    const bool locked = IsLocked(*m_Context, m_Id);
    if (const Stage* p = user.playStage.GetStage(m_Id)) {
        const int grade = p->star();
        if (grade > 0) {
            Open(*p);
            SetShown(star1, true);
            if (grade == 2 || grade == 3) SetShown(star2, true);
            else if (grade == 1) SetShown(star2, false);
            if (grade <= 3) SetShown(star3, grade == 3);
        }
        const auto row = tables.GetStage(m_Id);
        const int64_t remain = (row ? row->rewardMax : 0) - static_cast<int64_t>(p->paidCoin());
        SetPill(Pill::Reward);
        if (remain <= 0) {
            if (engine::Text* t = remainCoin.get()) t->SetText("0");
            SetShown(rewardRoot, false);
        } else if (engine::Text* t = remainCoin.get()) {
            t->SetText("+" + std::to_string(remain));
        }
    } else if (engine::Text* t = remainCoin.get()) {
        // Never opened: the price to open it, or the template's "New" mark for a free stage; a
        // stage that cannot be played yet shows its padlock instead.
        SetShown(rewardRoot, !locked);
        const auto row = tables.GetStage(m_Id);
        auto* mark = t->gameObject().GetComponent<UILocalText>();
        if (row && row->firstOpenCoin > 0) {
            if (mark) mark->SetEnabled(false);
            t->SetText(std::to_string(row->firstOpenCoin));
            SetPill(Pill::Price);
        } else {
            if (mark && !mark->enabled()) {
                mark->SetEnabled(true);
                mark->WriteText();
            }
            SetPill(Pill::New);
        }
    }
    SetShown(lockRoot, locked);
    if (auto card = tables.GetCard(user.cardCollection.equippedCard())) {
        if (engine::Image* image = frontImage.get()) image->SetSprite(Card::Path + card->frontResource);
        if (engine::Image* image = backImage.get()) image->SetSprite(Card::Path + card->backResource);
    }
}
