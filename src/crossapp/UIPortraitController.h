#pragma once
// The list screens of the maker's other apps: a featured app (icon, title, description) and rows
// of further apps (icon, title, an installed or download mark, a mark for new apps), or a
// no-network block when the list cannot be had. UIPortraitController and UILandScapeController
// are the same list laid out for portrait and landscape screens; both are UIAppListController.
//
// Rows are copies of a template row (UINormalData) and stay hidden until their icon arrives. The
// app's own package never gets a row; as the featured app its button opens its store page.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "src/crossapp/CrossAppManager.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace CrossApp {

class UINormalData : public engine::Component {
    SHARDLANDS_COMPONENT(UINormalData)
public:
    engine::Ref<engine::Button> clickBtn;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Object> download, installed, newUpdate;
    engine::Ref<engine::Text> title;
    std::string package;             // the app this row stands for (set when the row is made)

    // A copy of a row points its fields at its own elements, found where the template's were.
    void RebindFrom(const UINormalData& templ);

    void LoadFields(const engine::SceneReader& reader) override;
};

class UIAppListController : public engine::Component {
public:
    std::function<void(Log, const std::string&)> onLog;
    // After each list that arrives: whether it offers anything but this app itself. A list with
    // nothing else shows neither block, so the screen around it can close up.
    std::function<void(bool anything)> onListed;
    engine::Ref<engine::Object> mainRoot;
    engine::Ref<engine::Button> mainBtn;
    engine::Ref<engine::Image> mainIcon;
    engine::Ref<engine::Text> mainTitle, mainDesc;
    engine::Ref<engine::Object> normalRoot, listParent, noNetwork;
    engine::Ref<UINormalData> appDataPrefab;

    void RequestAppData();                                 // fills the screen from the manager's list
    void DestroyAppData();                                 // removes every row
    void OnMainClick(const std::string& package);
    void OnNormalClick(const std::string& package);
    std::vector<UINormalData*> Rows() const;               // the rows made, shown or not, in order

    void LoadFields(const engine::SceneReader& reader) override;

private:
    void Report(Log log, const std::string& text) const;
    void RequestIcon(CrossAppManager& manager, const std::string& fileId, const std::string& localName,
                     std::function<void(std::shared_ptr<engine::Texture>)> show);
};

class UIPortraitController : public UIAppListController {
    SHARDLANDS_COMPONENT(UIPortraitController)
};

class UILandScapeController : public UIAppListController {
    SHARDLANDS_COMPONENT(UILandScapeController)
};

}  // namespace CrossApp
