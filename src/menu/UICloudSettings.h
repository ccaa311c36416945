#pragma once
// The Cloud view, opened from the side menu: where the cloud copy of the save goes. The player
// picks a folder (one their sync app keeps the same between computers) or a WebDAV server with a
// user name and a password. "Use this account" checks what was typed, keeps the account in the
// preferences, hands it to the game services and the password to their secret store (never to
// the preferences, a file or the log); the next cloud save or load signs in with it. The view also
// says whether a keyring keeps the password between runs.
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "platform/games/IGameServices.h"
#include "src/ui/UIView.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
class Image;
class InputField;
class Text;
}  // namespace engine

class UICloudSettings : public UIView {
    SHARDLANDS_COMPONENT(UICloudSettings)
public:
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr float kFadeOutSeconds = 0.2f;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    engine::Ref<engine::Image> folderTab, serverTab;          // the two choices, the chosen one lit
    engine::Ref<engine::Object> folderGroup, serverGroup;     // the fields of each choice
    engine::Ref<engine::InputField> folderField, serverField, userField, passwordField;
    engine::Ref<engine::Text> passwordHint;                   // the password field's placeholder
    engine::Ref<engine::Text> keyringNote;                    // whether a keyring keeps the password
    engine::Ref<engine::Text> problem;                        // what is wrong with the account, when something is

    void ShowView() override;
    void HideView() override;

    void OnFolderClick();
    void OnServerClick();
    void OnApplyClick();
    void OnCloseClick();

    platform::CloudAccount::Kind kind() const { return m_Kind; }
    int problemKey() const { return m_ProblemKey; }
    platform::CloudAccount TypedAccount() const;

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;

private:
    platform::CloudAccount::Kind m_Kind = platform::CloudAccount::Kind::Folder;
    int m_ProblemKey = 0;
    engine::Tween m_ChangeTweener;
    void ShowKind(platform::CloudAccount::Kind kind);
    void ShowProblem(int textKey);                // 0 hides it
    void RefreshNotes();
};
