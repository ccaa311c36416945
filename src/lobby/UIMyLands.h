#pragma once
// The land browser: a carousel of the game's lands with page dots, the browsed land's name and
// description, and the enter button or the lock mark. Whenever the carousel settles on a land, that
// land's scene is activated behind the screen and the camera looks at it from close up; entering
// an open land makes it the player's current land, and closing (the button or the back key) brings
// the current land's scene back. A land whose scene is missing cannot be entered. A view for the run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "src/data/TBLand.h"
#include "src/ui/UIView.h"

namespace engine {
class Button;
class CanvasGroup;
class CarouselScroll;
class GraphicRaycaster;
class Image;
class Object;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

struct UIMyLandsCellData {
    std::shared_ptr<const TBLand> land;
};

class UIMyLandsCell;

// What the carousel and its cells share.
struct UIMyLandsContext {
    std::function<void(UIMyLandsCell&)> OnPressedCell;
    std::function<bool(int landId)> IsOpenLand;   // none: every land is drawn as open
    int SelectedIndex = -1;
};

// One carousel cell: a card in the land's colour with the land's picture (the image named after
// the land's scene) and its name; without a picture the card shows the land's number instead. A
// land that is not open has its picture dimmed under a lock. Placed from its normalised position.
class UIMyLandsCell : public engine::Component {
    SHARDLANDS_COMPONENT(UIMyLandsCell)
public:
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Object> m_OffsetX;      // markers whose local x set the cell's travel
    engine::Ref<engine::Object> m_LerpMax;
    engine::Ref<engine::Object> landImages;     // parent of the land pictures, one child per land
    engine::Ref<engine::Image> card;            // the frame in the land's colour
    engine::Ref<engine::Text> number;           // shown when the land has no picture
    engine::Ref<engine::Object> lockMark;       // over a land that is not open
    engine::Ref<engine::Text> title;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    UIMyLandsContext* m_Context = nullptr;
    int DataIndex = -1;

    void SetContext(UIMyLandsContext* context) { m_Context = context; }
    void RebindFrom(const UIMyLandsCell& original);   // a copy's parts are its own, not the template's
    void UpdateContent(const UIMyLandsCellData& data);
    void UpdatePosition(float position);
    void OnPressedCell();

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Start() override;
};

// The carousel of land cells on the recycling scroll component of the same object.
class UIMyLandsScrollView : public engine::Component {
    SHARDLANDS_COMPONENT(UIMyLandsScrollView)
public:
    engine::Ref<engine::CarouselScroll> m_ScrollPositionController;

    void UpdateData(std::vector<UIMyLandsCellData> data);
    const std::vector<UIMyLandsCellData>& data() const { return m_Data; }
    const UIMyLandsContext& context() const { return *m_Context; }
    void CellSelected(int index);
    void SetOpenCheck(std::function<bool(int landId)> isOpenLand) { m_Context->IsOpenLand = std::move(isOpenLand); }
    void Refresh();                              // every visible cell shows its data again

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Awake() override;

private:
    std::vector<UIMyLandsCellData> m_Data;
    std::shared_ptr<UIMyLandsContext> m_Context = std::make_shared<UIMyLandsContext>();
    bool m_Wired = false;
    void Wire();
    void OnCellPressed(UIMyLandsCell& cell);
};

// The page dots: one per land, the one of the item under the scroll position lit.
class UIDotPosition : public engine::Component {
    SHARDLANDS_COMPONENT(UIDotPosition)
public:
    std::vector<engine::Ref<engine::Toggle>> m_Toggles;
    engine::Ref<engine::ToggleGroup> toggleGroup;
    engine::Ref<engine::Object> parent;
    engine::Ref<engine::Object> dotTemplate;

    void Init(int count);
    void OnUpdatePosition(float value);
    int litDot() const;                          // the dot that is on, -1 for none

    void LoadFields(const engine::SceneReader& reader) override;
};

class UIMyLands : public UIView {
    SHARDLANDS_COMPONENT(UIMyLands)
public:
    std::vector<UIMyLandsCellData> m_CellDatas;
    engine::Ref<UIMyLandsScrollView> scrollView;
    engine::Ref<engine::CarouselScroll> scrollPositionController;
    engine::Ref<UIDotPosition> dotPosition;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    engine::Ref<engine::Text> curLandName;
    engine::Ref<engine::Text> curLandDesc;
    engine::Ref<engine::Text> curLandProgress;   // stages solved and stars, or what opens the land
    engine::Ref<engine::Object> lockLand;
    engine::Ref<engine::Object> EnterButton;

    void InitView() override;
    void ShowView() override;
    void HideView() override;
    void RemoveView() override;

    void OnLandClick(int index);     // the carousel settled on this item
    void OnSelLandClick();           // the enter button
    void OnCloseClick();             // the close button

    int curLandId() const { return m_CurLandId; }
    int shownLandId() const { return m_ShownLandId; }   // the land whose scene lies behind the browser

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;

private:
    int m_CurLandId = -1;
    int m_ShownLandId = -1;
    bool m_Built = false;
    engine::Tween m_ChangeTweener;

    void BuildCells();
    void ShowLand(const TBLand& land);
    std::string ProgressLine(const TBLand& land, bool open) const;
    bool IsFront() const;
    std::shared_ptr<const TBLand> CurrentLand() const;
    void ActivateCurrentLand(std::function<void()> then);
};
