#include "src/crossapp/UIPortraitController.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/CopyRefs.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"


namespace CrossApp {

SHARDLANDS_REGISTER_COMPONENT(UINormalData)
SHARDLANDS_REGISTER_COMPONENT(UIPortraitController)
SHARDLANDS_REGISTER_COMPONENT(UILandScapeController)

namespace {
// An unset reference is passed over, so a scene may leave out parts of the screen.
void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->SetActive(on);
}
void ReplaceHandler(engine::Button* button, std::function<void()> handler) {
    if (button) button->BindHandler(std::move(handler));   // the row's one handler; click sounds stay
}
}  // namespace


// The template's references are taken over first and then each is turned to the matching part of
// the copy. Without the second step a row would write its title and icon into the template. A new
// reference field needs a line in both steps.
void UINormalData::RebindFrom(const UINormalData& templ) {
    const engine::Object& original = templ.gameObject();
    engine::Object& copy = gameObject();
    clickBtn = templ.clickBtn, Icon = templ.Icon, title = templ.title;
    download = templ.download, installed = templ.installed, newUpdate = templ.newUpdate;
    engine::RebindToCopy(original, copy, clickBtn);
    engine::RebindToCopy(original, copy, Icon);
    engine::RebindToCopy(original, copy, title);
    engine::RebindToCopy(original, copy, download);
    engine::RebindToCopy(original, copy, installed);
    engine::RebindToCopy(original, copy, newUpdate);
}

void UINormalData::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "clickBtn", clickBtn);
    engine::ReadComponentField(reader, "Icon", Icon);
    engine::ReadComponentField(reader, "title", title);
    reader.ObjectRef("download", download);
    reader.ObjectRef("installed", installed);
    reader.ObjectRef("newUpdate", newUpdate);
}

void UIAppListController::Report(Log log, const std::string& text) const {
    if (onLog) onLog(log, text);
}

void UIAppListController::RequestIcon(CrossAppManager& manager, const std::string& fileId, const std::string& localName,
                                      std::function<void(std::shared_ptr<engine::Texture>)> show) {
    // show runs only with a real texture. A failed icon calls nothing, so the picture or row stays
    // as it was before the request.
    auto arrived = [show = std::move(show)](bool ok, std::shared_ptr<engine::Texture> texture) {
        if (ok && texture) show(std::move(texture));
    };
    // Local reads the icon from the content by its file name; the other build types use the file
    // id, through cache or download.
    if (manager.buildType() == CrossAppManager::BuildType::Local) manager.RequestLocalImage(localName, arrived);
    else manager.CoRequestImage(fileId, arrived);
}

void UIAppListController::RequestAppData() {
    Show(mainRoot, false);
    if (mainIcon) mainIcon->color = {0.0f, 0.0f, 0.0f, 1.0f};
    Show(normalRoot, false);
    Show(noNetwork, false);
    engine::Ref<UIAppListController> self(this);
    CrossAppManager::instance()->RequestAppData([self](bool ok) {
        UIAppListController* c = self.get();
        if (!c) return;
        if (!ok) {
            Show(c->noNetwork, true);
            c->Report(Log::Request, "fail");
            return;
        }
        CrossAppManager& manager = *CrossAppManager::instance();
        const AppData& list = *manager.appData;
        const MainData& main = list.mainData;
        // This app is never offered to itself: a list that names nothing else offers nothing.
        const bool mainIsOther = !main.package.empty() && main.package != manager.appIdentifier;
        bool anyOther = mainIsOther;
        for (const NormalData& entry : list.normalDatas) anyOther = anyOther || entry.package != manager.appIdentifier;
        if (!anyOther) {
            c->DestroyAppData();
            c->Report(Log::Request, "success");
            if (c->onListed) c->onListed(false);
            return;
        }
        if (c->mainTitle) c->mainTitle->SetText(InLanguage(main.title, main.titles, manager.language));
        if (c->mainDesc) c->mainDesc->SetText(InLanguage(main.desc, main.descs, manager.language));
        ReplaceHandler(c->mainBtn.get(), [self, package = main.package] {
            if (UIAppListController* c2 = self.get()) c2->OnMainClick(package);
        });
        Show(c->mainRoot, mainIsOther);
        Show(c->normalRoot, true);
        engine::Ref<engine::Image> icon = c->mainIcon;
        c->RequestIcon(manager, main.icon, main.iconLocalFileName, [icon](std::shared_ptr<engine::Texture> texture) {
            if (engine::Image* image = icon.get()) {
                image->SetTexture(std::move(texture));
                image->gameObject().SetActive(true);
                image->color = {1.0f, 1.0f, 1.0f, 1.0f};
            }
        });
        c->DestroyAppData();
        if (c->appDataPrefab && c->listParent) {
            for (const NormalData& entry : list.normalDatas) {
                if (entry.package == manager.appIdentifier) continue;
                engine::Object* copy = engine::Object::Instantiate(c->appDataPrefab->gameObject(), c->listParent.get());
                copy->SetActive(false);
                auto* row = copy->GetComponent<UINormalData>();
                if (!row) continue;
                row->RebindFrom(*c->appDataPrefab);
                row->package = entry.package;
                Show(row->newUpdate, entry.newUpdate);
                Show(row->installed, entry.installed());
                Show(row->download, !entry.installed());
                if (row->title) row->title->SetText(InLanguage(entry.title, entry.titles, manager.language));
                ReplaceHandler(row->clickBtn.get(), [self, package = entry.package] {
                    if (UIAppListController* c2 = self.get()) c2->OnNormalClick(package);
                });
                engine::Ref<UINormalData> rowRef(row);
                c->RequestIcon(manager, entry.icon, entry.iconLocalFileName, [rowRef](std::shared_ptr<engine::Texture> texture) {
                    UINormalData* r = rowRef.get();
                    if (!r) return;
                    r->gameObject().SetActive(true);
                    if (r->Icon) r->Icon->SetTexture(std::move(texture));
                });
            }
        }
        c->Report(Log::Request, "success");
        if (c->onListed) c->onListed(true);
    });
}

// The template may itself sit under listParent, so it is left out; DestroyAppData would otherwise
// delete it and no further rows could be made.
std::vector<UINormalData*> UIAppListController::Rows() const {
    std::vector<UINormalData*> out;
    if (!listParent) return out;
    for (auto& child : listParent->children())
        if (auto* row = child->GetComponent<UINormalData>(); row && (!appDataPrefab || row != appDataPrefab.get())) out.push_back(row);
    return out;
}

void UIAppListController::DestroyAppData() {
    // Rows() has collected the pointers beforehand, so the parent's children are not being walked
    // while they are destroyed.
    for (UINormalData* row : Rows()) engine::Object::DestroyImmediate(&row->gameObject());
}

void UIAppListController::OnMainClick(const std::string& package) {
    CrossAppManager& manager = *CrossAppManager::instance();
    // When the featured app is this very game, its store page opens and no click is reported.
    if (package == manager.appIdentifier) {
        manager.StartStore(package);
        return;
    }
    bool installed = false;
    manager.StartApp(package, installed);
    // ClickMI when the app was started, ClickMG when it was not.
    Report(installed ? Log::ClickMI : Log::ClickMG, package);
}

void UIAppListController::OnNormalClick(const std::string& package) {
    bool installed = false;
    CrossAppManager::instance()->StartApp(package, installed);
    // A row whose app is not installed opens the store, leaves installed false and so reports
    // ClickNG.
    Report(installed ? Log::ClickNI : Log::ClickNG, package);
}

void UIAppListController::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "mainBtn", mainBtn);
    engine::ReadComponentField(reader, "mainIcon", mainIcon);
    engine::ReadComponentField(reader, "mainTitle", mainTitle);
    engine::ReadComponentField(reader, "mainDesc", mainDesc);
    engine::ReadComponentField(reader, "appDataPrefab", appDataPrefab);
    reader.ObjectRef("mainRoot", mainRoot);
    reader.ObjectRef("normalRoot", normalRoot);
    reader.ObjectRef("listParent", listParent);
    reader.ObjectRef("noNetwork", noNetwork);
}

}  // namespace CrossApp
