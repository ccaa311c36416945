#include "src/menu/UICloudSettings.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/games/DesktopGameServices.h"
#include "src/ui/GameContext.h"
#include "src/local/UtilLocal.h"
#include "src/services/CloudSettings.h"
#include "src/ui/UIViewFade.h"
#include "src/ui/UIViewManager.h"

SHARDLANDS_REGISTER_COMPONENT(UICloudSettings)

namespace {
// The layout's accent for the chosen kind, its grey for the other.
constexpr glm::vec4 kChosen{0x5b / 255.0f, 0x6e / 255.0f, 0xe1 / 255.0f, 1.0f};
constexpr glm::vec4 kOther{0x9e / 255.0f, 0x9a / 255.0f, 0xae / 255.0f, 1.0f};

std::string FieldText(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }
void SetField(const engine::Ref<engine::InputField>& field, const std::string& text) {
    if (field) field->SetText(text);
}
}  // namespace

platform::CloudAccount UICloudSettings::TypedAccount() const {
    platform::CloudAccount account;
    account.kind = m_Kind;
    account.folder = FieldText(folderField);
    account.serverUrl = FieldText(serverField);
    account.user = FieldText(userField);
    return account;
}

void UICloudSettings::ShowView() {
    gameObject().SetActive(true);
    // What the services use now: the player's own choice, or the services' default.
    const auto saved = CloudSettings::Saved();
    const platform::CloudAccount account = saved ? *saved : Context().GameServices().account();
    SetField(folderField, account.folder.string());
    // An empty folder is the desktop's default one: the field says which.
    if (folderField && folderField->placeholder)
        folderField->placeholder->SetText(platform::DesktopGameServices::DefaultFolder().string());
    SetField(serverField, account.serverUrl);
    SetField(userField, account.user);
    SetField(passwordField, "");
    ShowKind(account.kind);
    ShowProblem(0);
    UIViewFade::FadeIn(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                       {.seconds = kFadeInSeconds, .ease = engine::Ease::Linear});
}

void UICloudSettings::HideView() {
    if (!gameObject().activeSelf()) return;
    if (engine::InputField* focused = engine::InputField::Focused()) focused->Deactivate();
    SetField(passwordField, "");    // a typed password does not wait in the view
    UIViewFade::FadeOut(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                        {.seconds = kFadeOutSeconds, .from = canvasGroup ? canvasGroup->alpha : 1.0f, .ease = engine::Ease::Linear});
}

void UICloudSettings::ShowKind(platform::CloudAccount::Kind kind) {
    m_Kind = kind;
    const bool folder = kind == platform::CloudAccount::Kind::Folder;
    if (auto* t = folderTab.get()) t->color = folder ? kChosen : kOther;
    if (auto* t = serverTab.get()) t->color = folder ? kOther : kChosen;
    if (auto* g = folderGroup.get()) g->SetActive(folder);
    if (auto* g = serverGroup.get()) g->SetActive(!folder);
    RefreshNotes();
}

void UICloudSettings::RefreshNotes() {
    platform::IGameServices& services = Context().GameServices();
    if (auto* hint = passwordHint.get()) hint->SetText(UtilLocal::Get(services.HasPassword() ? 2088 : 2087));
    if (auto* note = keyringNote.get()) note->SetText(UtilLocal::Get(services.HasSecretStore() ? 2089 : 2090));
}

void UICloudSettings::ShowProblem(int textKey) {
    m_ProblemKey = textKey;
    if (auto* p = problem.get()) {
        p->SetText(textKey ? UtilLocal::Get(textKey) : std::string());
        p->gameObject().SetActive(textKey != 0);
    }
}

void UICloudSettings::OnFolderClick() {
    ShowKind(platform::CloudAccount::Kind::Folder);
    ShowProblem(0);
}

void UICloudSettings::OnServerClick() {
    ShowKind(platform::CloudAccount::Kind::WebDav);
    ShowProblem(0);
}

void UICloudSettings::OnApplyClick() {
    if (engine::InputField* focused = engine::InputField::Focused()) focused->Deactivate();
    const platform::CloudAccount account = TypedAccount();
    if (const int key = CloudSettings::Check(account)) {
        ShowProblem(key);
        return;
    }
    ShowProblem(0);
    CloudSettings::Save(account);
    platform::IGameServices& services = Context().GameServices();
    services.UseAccount(account);
    // The password only now, for this account: UseAccount forgets the last account's.
    const std::string password = FieldText(passwordField);
    if (account.kind == platform::CloudAccount::Kind::WebDav && !password.empty()) services.SetPassword(password);
    SetField(passwordField, "");
    Context().Views().ShowBasicToast(UtilLocal::Get(2096));
    Context().Views().RemoveView(this);
}

void UICloudSettings::OnCloseClick() { Context().Views().RemoveView(this); }

void UICloudSettings::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnFolderClick", [this] { OnFolderClick(); });
    handlers.Bind("OnServerClick", [this] { OnServerClick(); });
    handlers.Bind("OnApplyClick", [this] { OnApplyClick(); });
    handlers.Bind("OnCloseClick", [this] { OnCloseClick(); });
}

void UICloudSettings::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    engine::ReadComponentField(reader, "canvasGroup", canvasGroup);
    engine::ReadComponentField(reader, "graphicRaycaster", graphicRaycaster);
    engine::ReadComponentField(reader, "folderTab", folderTab);
    engine::ReadComponentField(reader, "serverTab", serverTab);
    reader.ObjectRef("folderGroup", folderGroup);
    reader.ObjectRef("serverGroup", serverGroup);
    engine::ReadComponentField(reader, "folderField", folderField);
    engine::ReadComponentField(reader, "serverField", serverField);
    engine::ReadComponentField(reader, "userField", userField);
    engine::ReadComponentField(reader, "passwordField", passwordField);
    engine::ReadComponentField(reader, "passwordHint", passwordHint);
    engine::ReadComponentField(reader, "keyringNote", keyringNote);
    engine::ReadComponentField(reader, "problem", problem);
}
