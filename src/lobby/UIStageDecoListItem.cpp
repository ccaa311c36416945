#include "src/lobby/UIStageDecoListItem.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/data/TableManager.h"
#include "src/local/UtilLocal.h"
#include "src/lobby/PictureMesh.h"
#include "src/lobby/UILobby.h"
#include "src/lobby/UIStageCard.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UIStageDecoListItem)

void UIStageDecoListItem::Rebind() {
    // Returns null for a key the layout did not give, so the field keeps the reference it had; the
    // path "." stands for the row's own object.
    auto find = [this](const char* key) -> engine::Object* {
        auto it = m_Paths.find(key);
        if (it == m_Paths.end()) return nullptr;
        return it->second == "." ? &gameObject() : gameObject().FindChild(it->second);
    };
    if (engine::Object* o = find("card")) card = engine::Ref<UIStageCard>(o->GetComponent<UIStageCard>());
    if (engine::Object* o = find("info")) info = engine::Ref<engine::Object>(o);
    if (engine::Object* o = find("title")) title = engine::Ref<engine::Text>(o->GetComponent<engine::Text>());
    if (engine::Object* o = find("desc")) desc = engine::Ref<engine::Text>(o->GetComponent<engine::Text>());
    if (engine::Object* o = find("modelAlphaRoot")) modelAlphaRoot = engine::Ref<engine::Object>(o);
}

void UIStageDecoListItem::LoadFields(const engine::SceneReader& reader) {
    for (const char* key : {"card", "info", "title", "desc", "modelAlphaRoot"})
        if (reader.Has(key) && reader.json()[key].is_string()) {
            std::string v = reader.json()[key].get<std::string>();
            // Only an "@" path below this object is kept: "@Info/Title" is stored as "Info/Title",
            // while "@/Info" is left out, so Rebind does not touch that field.
            if (v.size() > 1 && v[0] == '@' && v[1] != '/') m_Paths[key] = v.substr(1);
        }
    reader.ComponentRef("card", card);
    reader.ObjectRef("info", info);
    reader.ComponentRef("title", title);
    reader.ComponentRef("desc", desc);
    reader.ObjectRef("modelAlphaRoot", modelAlphaRoot);
    // The see-through material is the rows' one shared material, tinted by the file's colour.
    static std::shared_ptr<engine::Material> shared = [] {
        // Built once, by the first LoadFields in the program, so changing its tint changes the
        // previews of all rows holding it.
        auto m = engine::Material::Create("Velomar/UnlitVertexColor");
        m->SetName("Model2DAlpha");
        m->SetColorTint({1, 1, 1, 0.38f});
        return m;
    }();
    modelAlphaMat = shared;
}

void UIStageDecoListItem::Init(int stageId, UILobby& lobby) {
    UIStageCard* c = card.get();
    // A second Init would add another preview, so an already initialised card ends it here. A row
    // without a card gets no context, and UpdateUI then skips it.
    if (!c || c->IsInit()) return;
    m_Context = &lobby.Context();
    engine::Ref<UILobby> owner(&lobby);
    // The callback may outlive the lobby, so it holds a Ref and checks it on each tap rather than
    // keeping a raw pointer.
    c->Init(stageId, *m_Context, [owner](int id) {
        if (UILobby* l = owner.get()) l->OnStageClick(id);
    });
    const Stage* p = m_Context->App().user().playStage.GetStage(stageId);
    // No record means never opened and zero stars means unsolved; both get a preview. A solved
    // stage skips the mesh work, as UpdateUI would hide the result anyway.
    if (!p || p->star() == 0) StartRoutine(CoLoadPreview(stageId));
}

engine::Routine UIStageDecoListItem::CoLoadPreview(int stageId) {
    if (auto row = m_Context->Tables().GetStage(stageId)) {
        auto mesh = PictureMesh::Build(std::string(UIStageCard::UIPath) + row->resource, kPreviewHeight, false);
        if (!mesh) {
            engine::Log::Error("UIStageDecoListItem: no display model " + std::string(UIStageCard::UIPath) + row->resource);
        } else if (engine::Object* root = modelAlphaRoot.get()) {
            engine::Object* copy = engine::Object::Create(row->resource, root);
            copy->transform().SetLocalScale(glm::vec3(1.0f));
            copy->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            copy->SetLayerRecursively(root->layer());
            copy->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
            copy->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(modelAlphaMat);
        }
    }
    co_await engine::NextFrame();
}

void UIStageDecoListItem::UpdateUI() {
    UIStageCard* c = card.get();
    if (!c || !m_Context) return;
    // What opening it takes: a locked row names the decoration stage to solve first (as the
    // notice its tap shows), else the opening price; a stage that costs nothing says it is free
    // rather than "0 coins".
    const auto& tables = m_Context->Tables();
    if (auto row = tables.GetStage(c->id()))
        if (engine::Text* t = desc.get()) {
            const auto prev = UIStageCard::IsLocked(*m_Context, c->id()) ? tables.GetPrevDecoStage(c->id()) : nullptr;
            if (prev) t->SetText(UtilLocal::Get(1048, {FormatArg(std::to_string(tables.GetStageNum(prev->id)))}));
            else if (row->firstOpenCoin > 0) t->SetText(UtilLocal::Get(1002, {FormatArg(std::to_string(row->firstOpenCoin))}));
            else t->SetText(UtilLocal::Get(2110));
        }
    // A record exists: the panel goes, the card is centred and the row grows. The scale is set
    // rather than multiplied, so repeated calls leave it at 1.2.
    if (const Stage* p = m_Context->App().user().playStage.GetStage(c->id())) {
        if (engine::Object* i = info.get()) i->SetActive(false);
        // Centred in the row (the rect drives x and y; z stays).
        if (auto* rt = engine::RectTransform::Of(c->gameObject())) rt->SetAnchoredPosition({0.0f, 0.0f});
        const glm::vec3 at = c->transform().localPosition();
        c->transform().SetLocalPosition({at.x, at.y, at.z});
        transform().SetLocalScale(glm::vec3(1.2f));
        if (p->star() > 0)
            if (engine::Object* m = modelAlphaRoot.get()) m->SetActive(false);
    } else if (engine::Object* i = info.get()) {
        i->SetActive(true);
    }
    c->UpdateUI();
}
