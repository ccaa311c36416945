#include "src/lobby/UIMyLands.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/scene/CopyRefs.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CarouselScroll.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/data/TableManager.h"
#include "src/local/UtilLocal.h"
#include "src/ui/UIViewFade.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UIMyLandsCell)
SHARDLANDS_REGISTER_COMPONENT(UIMyLandsScrollView)
SHARDLANDS_REGISTER_COMPONENT(UIDotPosition)
SHARDLANDS_REGISTER_COMPONENT(UIMyLands)

namespace {
constexpr int kProgressText = 1590;     // "{0} of {1} stages solved, {2} of {3} stars"
constexpr int kOpensAfterText = 1591;   // "Solve every stage of {0} to open this land."
// The cards' colours: one per land, in land order.
const glm::vec4 kCardColours[] = {
    {0.36f, 0.71f, 0.48f, 1.0f}, {0.95f, 0.62f, 0.33f, 1.0f}, {0.36f, 0.56f, 0.88f, 1.0f},
    {0.85f, 0.45f, 0.62f, 1.0f}, {0.58f, 0.47f, 0.85f, 1.0f}, {0.31f, 0.72f, 0.78f, 1.0f},
};

// Clamps t, so a position outside the expected range gives an end value instead of overshooting.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Reads a marker's x from its anchored position when it has a RectTransform, else from its plain
// transform. A marker that is not set counts as 0.
float LocalX(const engine::Ref<engine::Object>& o) {
    if (!o) return 0.0f;
    if (auto* r = o->GetComponent<engine::RectTransform>()) return r->anchoredPosition.x;
    return o->transform().localPosition().x;
}
}  // namespace

// ---- a cell -----------------------------------------------------------------------------------

void UIMyLandsCell::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "m_Button", m_Button);
    reader.ObjectRef("m_OffsetX", m_OffsetX);
    reader.ObjectRef("m_LerpMax", m_LerpMax);
    reader.ObjectRef("landImages", landImages);
    engine::ReadComponentField(reader, "card", card);
    engine::ReadComponentField(reader, "number", number);
    engine::ReadComponentField(reader, "title", title);
    reader.ObjectRef("lockMark", lockMark);
    engine::ReadComponentField(reader, "canvasGroup", canvasGroup);
}

// A fresh copy still holds the template's references, so without this a cell would write its text
// and colours into the template. A reference added to the cell needs a line both here and in
// LoadFields.
void UIMyLandsCell::RebindFrom(const UIMyLandsCell& templ) {
    const engine::Object& original = templ.gameObject();
    engine::Object& copy = gameObject();
    engine::RebindToCopy(original, copy, m_Button);
    engine::RebindToCopy(original, copy, m_OffsetX);
    engine::RebindToCopy(original, copy, m_LerpMax);
    engine::RebindToCopy(original, copy, landImages);
    engine::RebindToCopy(original, copy, card);
    engine::RebindToCopy(original, copy, number);
    engine::RebindToCopy(original, copy, title);
    engine::RebindToCopy(original, copy, lockMark);
    engine::RebindToCopy(original, copy, canvasGroup);
}

void UIMyLandsCell::Start() {
    if (auto* r = gameObject().GetComponent<engine::RectTransform>()) {
        // Stretches the cell over its parent, so x = 0 in UpdatePosition means centred on it.
        r->anchorMin = {0.0f, 0.0f};
        r->anchorMax = {1.0f, 1.0f};
        r->anchoredPosition = {0.0f, 0.0f};
    }
    // Position 0 gives scale 0.35 and alpha 0, so the card stays invisible until a later
    // UpdatePosition moves it inwards.
    UpdatePosition(0.0f);
    if (auto* b = m_Button.get()) {
        b->onClick.RemoveAllListeners();
        // The listener holds a Ref and tests it on each click, not a bare this, because the cell
        // may be gone by then.
        engine::Ref<UIMyLandsCell> self(this);
        b->onClick.AddListener([self] {
            if (UIMyLandsCell* c = self.get()) c->OnPressedCell();
        });
    }
}

void UIMyLandsCell::UpdateContent(const UIMyLandsCellData& data) {
    if (!data.land) return;
    // Without a context or an open check the land counts as open, so the context has to be set
    // before this call for locks to appear.
    const bool open = !m_Context || !m_Context->IsOpenLand || m_Context->IsOpenLand(data.land->id);
    bool pictured = false;
    if (engine::Object* images = landImages.get())
        for (const auto& child : images->children()) {
            // Cells are recycled, so pictures that do not match are switched off as well;
            // otherwise the previous land's picture would stay on.
            const bool mine = child->name() == data.land->resource;
            child->SetActive(mine);
            pictured = pictured || mine;
            if (auto* image = child->GetComponent<engine::Image>(); image && mine)
                image->color = open ? glm::vec4(1.0f) : glm::vec4(0.42f, 0.42f, 0.48f, 1.0f);
        }
    if (engine::Image* c = card.get()) {
        const int n = static_cast<int>(std::size(kCardColours));
        // Land ids start at 1 and the colours repeat: with six colours, id 1 takes entry 0 and id
        // 7 takes entry 0 again. Adding n before the second remainder keeps the index from going
        // negative, so id 0 gives (-1 + 6) % 6 = 5.
        const glm::vec4 colour = kCardColours[((data.land->id - 1) % n + n) % n];
        c->color = open ? colour : glm::vec4(glm::vec3(colour) * 0.55f, 1.0f);
    }
    if (engine::Text* t = number.get()) {
        t->gameObject().SetActive(!pictured);
        t->SetText(std::to_string(data.land->id));
    }
    if (engine::Text* t = title.get()) t->SetText(UtilLocal::Get(data.land->landName));
    if (engine::Object* l = lockMark.get()) l->SetActive(!open);
}

void UIMyLandsCell::UpdatePosition(float p) {
    engine::Transform& tr = gameObject().transform();
    // With m_LerpMax at x = 800 and m_OffsetX at x = 400, p = 0 gives -400, p = 0.5 gives 0 and p
    // = 1 gives 400, so the card crosses the centre halfway.
    const float x = p * LocalX(m_LerpMax) - LocalX(m_OffsetX);
    if (auto* r = gameObject().GetComponent<engine::RectTransform>()) r->anchoredPosition.x = x;
    else tr.SetLocalPosition({x, tr.localPosition().y, tr.localPosition().z});
    // Distance to the nearer end, largest in the middle. At p = 0.25 or 0.75, q is 0.25 and 2q is
    // 0.5, giving scale 0.675 and alpha 0.5; at p = 0.5 both reach 1.
    const float q = p <= 0.5f ? p : 1.0f - p;
    const float s = Lerp(0.35f, 1.0f, 2.0f * q);
    tr.SetLocalScale({s, s, s});
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = Lerp(0.0f, 1.0f, 2.0f * q);
}

void UIMyLandsCell::OnPressedCell() {
    if (m_Context && m_Context->OnPressedCell) m_Context->OnPressedCell(*this);
}

// ---- the carousel -----------------------------------------------------------------------------

void UIMyLandsScrollView::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "m_ScrollPositionController", m_ScrollPositionController);
}

void UIMyLandsScrollView::Awake() { Wire(); }

// Runs from Awake and again from UpdateData, whichever comes first. The flag is set once a scroll
// component is found, so a failed attempt can be repeated but the listener on onItemSelected is
// added a single time.
void UIMyLandsScrollView::Wire() {
    if (m_Wired) return;
    if (!m_ScrollPositionController) m_ScrollPositionController = engine::Ref<engine::CarouselScroll>(gameObject().GetComponent<engine::CarouselScroll>());
    engine::CarouselScroll* scroll = m_ScrollPositionController.get();
    if (!scroll) return;
    m_Wired = true;
    engine::Ref<UIMyLandsScrollView> self(this);
    scroll->onCellCreated = [self](engine::Object& o) {
        UIMyLandsScrollView* v = self.get();
        UIMyLandsCell* cell = o.GetComponent<UIMyLandsCell>();
        engine::CarouselScroll* s = v ? v->m_ScrollPositionController.get() : nullptr;
        UIMyLandsCell* templ = s && s->cellTemplate ? s->cellTemplate->GetComponent<UIMyLandsCell>() : nullptr;
        if (cell && templ) cell->RebindFrom(*templ);
    };
    m_Context->OnPressedCell = [self](UIMyLandsCell& cell) {
        if (UIMyLandsScrollView* v = self.get()) v->OnCellPressed(cell);
    };
    scroll->onCellContent = [self](engine::Object& o, int index) {
        UIMyLandsScrollView* v = self.get();
        UIMyLandsCell* cell = o.GetComponent<UIMyLandsCell>();
        // The index comes from the scroll component, so it is checked against the data this view
        // holds at that moment.
        if (!v || !cell || index < 0 || index >= static_cast<int>(v->m_Data.size())) return;
        const UIMyLandsCellData& data = v->m_Data[static_cast<size_t>(index)];
        // Named after the land it shows, so that scripts and logs can find it.
        if (data.land) o.SetName("Land" + std::to_string(data.land->id));
        cell->DataIndex = index;
        // The context goes in before the content because UpdateContent asks it whether the land is
        // open. The cell keeps a bare pointer; the scroll view owns the context.
        cell->SetContext(v->m_Context.get());
        cell->UpdateContent(data);
    };
    scroll->onCellPosition = [](engine::Object& o, int /*index*/, float p) {
        if (UIMyLandsCell* cell = o.GetComponent<UIMyLandsCell>()) cell->UpdatePosition(p);
    };
    scroll->onItemSelected.AddListener([self](int index) {
        if (UIMyLandsScrollView* v = self.get()) v->CellSelected(index);
    });
}

void UIMyLandsScrollView::UpdateData(std::vector<UIMyLandsCellData> data) {
    Wire();
    // The data is stored before the item count is set, so a content callback raised by the new
    // count already finds its entry.
    m_Data = std::move(data);
    if (engine::CarouselScroll* scroll = m_ScrollPositionController.get()) scroll->SetItemCount(static_cast<int>(m_Data.size()));
    Refresh();
}

void UIMyLandsScrollView::Refresh() {
    if (engine::CarouselScroll* scroll = m_ScrollPositionController.get()) scroll->RefreshCells();
}

void UIMyLandsScrollView::OnCellPressed(UIMyLandsCell& cell) {
    // A press starts a scroll of 0.4 seconds towards the card and marks it selected. The browser
    // does not change land here; that waits for the carousel's own onItemSelected.
    if (engine::CarouselScroll* scroll = m_ScrollPositionController.get()) scroll->ScrollTo(cell.DataIndex, 0.4f);
    m_Context->SelectedIndex = cell.DataIndex;
    Refresh();
}

void UIMyLandsScrollView::CellSelected(int index) {
    m_Context->SelectedIndex = index;
    Refresh();
}

// ---- the page dots ----------------------------------------------------------------------------

void UIDotPosition::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "toggleGroup", toggleGroup);
    reader.ObjectRef("parent", parent);
    reader.ObjectRef("dotTemplate", dotTemplate);
}

void UIDotPosition::Init(int count) {
    // Removes the dots of an earlier call, so Init can be repeated with another count. Each toggle
    // leaves its group before its object is destroyed, so the group keeps no pointer to a dead
    // toggle.
    for (auto& t : m_Toggles) {
        engine::Toggle* toggle = t.get();
        if (!toggle) continue;
        if (engine::ToggleGroup* g = toggleGroup.get()) g->UnregisterToggle(*toggle);
        toggle->SetGroup(nullptr);
        engine::Object::DestroyImmediate(&toggle->gameObject());
    }
    m_Toggles.clear();
    if (!dotTemplate) return;
    engine::Object* under = parent ? parent.get() : &gameObject();
    // The template itself is hidden and each copy is switched on by hand, since a copy of an
    // inactive object starts inactive.
    dotTemplate->SetActive(false);
    for (int i = 0; i < count; ++i) {
        engine::Object* o = engine::Object::Instantiate(*dotTemplate, under);
        o->SetName("Dot" + std::to_string(i));
        o->SetActive(true);
        engine::Toggle* t = o->GetComponent<engine::Toggle>();
        if (!t) t = o->AddComponent<engine::Toggle>();
        // The copied toggle's graphic would otherwise still be the template's, and switching the
        // dot would change the wrong image.
        engine::RebindToCopy(*dotTemplate, *o, t->graphic);
        t->SetGroup(toggleGroup.get());
        t->SetIsOnWithoutNotify(false);
        m_Toggles.emplace_back(t);
    }
}

void UIDotPosition::OnUpdatePosition(float value) {
    const int count = static_cast<int>(m_Toggles.size());
    // Outside the range the lit dot stays as it was. This also covers having no dots, where the
    // clamp below would get an upper bound of -1.
    if (value < 0.0f || value >= static_cast<float>(count)) return;
    // The fraction is dropped: with four dots, 2.7 lights dot 2, and dot 3 follows at 3.0.
    const int i = std::clamp(static_cast<int>(value), 0, count - 1);
    for (auto& t : m_Toggles)
        if (engine::Toggle* toggle = t.get()) toggle->SetIsOnWithoutNotify(false);
    if (engine::Toggle* toggle = m_Toggles[static_cast<size_t>(i)].get()) toggle->SetIsOnWithoutNotify(true);
}

int UIDotPosition::litDot() const {
    for (size_t i = 0; i < m_Toggles.size(); ++i)
        if (const engine::Toggle* t = m_Toggles[i].get(); t && t->isOn()) return static_cast<int>(i);
    return -1;
}

// ---- the browser ------------------------------------------------------------------------------

void UIMyLands::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    engine::ReadComponentField(reader, "scrollView", scrollView);
    engine::ReadComponentField(reader, "scrollPositionController", scrollPositionController);
    engine::ReadComponentField(reader, "dotPosition", dotPosition);
    engine::ReadComponentField(reader, "canvasGroup", canvasGroup);
    engine::ReadComponentField(reader, "graphicRaycaster", graphicRaycaster);
    engine::ReadComponentField(reader, "curLandName", curLandName);
    engine::ReadComponentField(reader, "curLandDesc", curLandDesc);
    engine::ReadComponentField(reader, "curLandProgress", curLandProgress);
    reader.ObjectRef("lockLand", lockLand);
    reader.ObjectRef("EnterButton", EnterButton);
}

void UIMyLands::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnSelLandClick", [this] { OnSelLandClick(); });
    handlers.Bind("OnCloseClick", [this] { OnCloseClick(); });
}

void UIMyLands::InitView() { BuildCells(); }

void UIMyLands::BuildCells() {
    // Called from InitView and again from ShowView. When the context or the tables are not there
    // yet it leaves m_Built unset, so the next call tries again; after that the listeners below
    // are not added twice.
    if (m_Built || !HasContext() || !Context().tables) return;
    m_Built = true;
    for (const auto& land : Context().Tables().GetLands()) m_CellDatas.push_back({land});
    if (UIMyLandsScrollView* v = scrollView.get()) {
        engine::Ref<UIMyLands> self(this);
        // Set before UpdateData, so that the first drawing of the cells already knows which lands
        // are locked.
        v->SetOpenCheck([self](int landId) {
            UIMyLands* b = self.get();
            return b && b->HasContext() && b->Context().App().user().playStage.IsOpenLand(landId);
        });
        v->UpdateData(m_CellDatas);
    }
    if (dotPosition) dotPosition->Init(static_cast<int>(m_CellDatas.size()));
    engine::CarouselScroll* scroll = scrollPositionController.get();
    // Works only after UpdateData above, which lets the scroll view find its own scroll component.
    if (!scroll && scrollView) scroll = scrollView->m_ScrollPositionController.get();
    if (!scroll) return;
    scrollPositionController = engine::Ref<engine::CarouselScroll>(scroll);
    engine::Ref<UIMyLands> self(this);
    scroll->onPositionChanged.AddListener([self](float value) {
        if (UIMyLands* v = self.get())
            if (v->dotPosition) v->dotPosition->OnUpdatePosition(value);
    });
    scroll->onItemSelected.AddListener([self](int index) {
        if (UIMyLands* v = self.get()) v->OnLandClick(index);
    });
    if (dotPosition) dotPosition->OnUpdatePosition(scroll->position());   // lit before the first move
}

std::shared_ptr<const TBLand> UIMyLands::CurrentLand() const {
    return Context().Tables().GetLand(Context().App().user().playStage.curLandId());
}

bool UIMyLands::IsFront() const { return Context().Views().GetFrontView() == this; }

void UIMyLands::ShowLand(const TBLand& land) {
    m_CurLandId = land.id;
    if (engine::Text* t = curLandName.get()) t->SetText(UtilLocal::Get(land.landName));
    if (engine::Text* t = curLandDesc.get()) t->SetText(UtilLocal::Get(land.landDesc));
    const bool open = Context().App().user().playStage.IsOpenLand(land.id);
    const bool present = Context().App().IsSceneLoaded(land.resource);
    if (!present) engine::Log::Warning("land browser: the scene " + land.resource + " of land " + std::to_string(land.id) + " is missing; it cannot be entered");
    if (lockLand) lockLand->SetActive(!open);
    if (EnterButton) EnterButton->SetActive(open && present);
    if (engine::Text* t = curLandProgress.get()) t->SetText(ProgressLine(land, open));
}

// An open land: "9 of 13 stages solved, 24 of 39 stars". A land not open yet: the land whose
// stages open it (the one before it; the bird takes the player on after its last stage).
std::string UIMyLands::ProgressLine(const TBLand& land, bool open) const {
    const auto& tables = Context().Tables();
    const PlayStage& play = Context().App().user().playStage;
    if (open) {
        int stages = 0, solved = 0, stars = 0;
        for (const auto& s : tables.GetStagesByLand(land.id)) {
            ++stages;
            const int star = play.GetStar(s->id);
            solved += star > 0 ? 1 : 0;
            stars += star;
        }
        return UtilLocal::Get(kProgressText, {solved, stages, stars, stages * 3});
    }
    std::shared_ptr<const TBLand> before;
    for (const auto& l : tables.GetLands()) {
        if (l->id == land.id) break;
        before = l;
    }
    return before ? UtilLocal::Get(kOpensAfterText, {UtilLocal::Get(before->landName)}) : std::string();
}

void UIMyLands::ShowView() {
    BuildCells();
    gameObject().SetActive(true);
    if (UIMyLandsScrollView* v = scrollView.get()) v->Refresh();   // lands opened since the last visit
    if (auto* g = canvasGroup.get()) g->alpha = 0.0f;
    const int current = Context().App().user().playStage.curLandId();
    for (size_t i = 0; i < m_CellDatas.size(); ++i)
        if (m_CellDatas[i].land && m_CellDatas[i].land->id == current) {
            if (auto* scroll = scrollPositionController.get()) scroll->ScrollTo(static_cast<int>(i), 0.1f);
            break;
        }
    // Takes the scene behind the browser to be the player's current land on opening; RemoveView
    // compares against this later.
    m_ShownLandId = current;
    // Sets m_CurLandId to the current land, so when the carousel settles there OnLandClick sees no
    // change and does not load the scene again.
    if (auto land = CurrentLand()) ShowLand(*land);
    else m_CurLandId = current;

    Context().App().LandZoomIn(true);
    // Input stays off while the screen is transparent; the fade-in gets the raycaster and turns
    // input on later.
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    // Stops a fade or a delayed call left from an earlier show or hide, which would otherwise
    // compete with the new one over the alpha.
    m_ChangeTweener.Kill();
    CancelInvoke();
    engine::Ref<UIMyLands> self(this);
    // The camera gets one second to move in before the fade starts.
    Invoke(1.0f, [self] {
        if (UIMyLands* v = self.get())
            UIViewFade::FadeIn(v->m_ChangeTweener, *v, v->canvasGroup, v->graphicRaycaster, {.seconds = 1.5f, .inputAt = 0.5f});
    });
}

void UIMyLands::HideView() {
    Context().App().LandZoomOut(true);
    // A browser hidden within its first second still has the fade-in waiting; without this it
    // would appear again after hiding.
    CancelInvoke();
    UIViewFade::FadeOut(m_ChangeTweener, *this, canvasGroup, graphicRaycaster, {.seconds = 0.5f});
}

// However the browser goes (its close button or the back key), the lobby comes back over the
// player's current land, not over the last land browsed.
void UIMyLands::RemoveView() {
    const int current = Context().App().user().playStage.curLandId();
    // After a successful ActivateCurrentLand the ids already match, so the scene is not loaded a
    // second time.
    if (m_ShownLandId == current) return;
    auto land = CurrentLand();
    m_ShownLandId = current;
    if (land) Context().App().LoadLand(land->resource, nullptr);
}

void UIMyLands::OnLandClick(int index) {
    // The carousel can still settle while another view lies on top or the browser is closing; such
    // a late event must not switch the land.
    if (!IsFront()) return;
    if (index < 0 || index >= static_cast<int>(m_CellDatas.size())) return;
    const auto& land = m_CellDatas[static_cast<size_t>(index)].land;
    if (!land || land->id == m_CurLandId) return;
    // Texts and buttons change even when the scene is missing; m_ShownLandId then keeps the land
    // that is still behind the screen.
    ShowLand(*land);
    if (!Context().App().IsSceneLoaded(land->resource)) return;
    engine::Ref<UIMyLands> self(this);
    const int id = land->id;
    // The load reports back later, so the callback takes the id by value and tests the view again.
    // Going from land 1 to land 3, m_CurLandId is 3 at once but m_ShownLandId becomes 3 only on
    // success.
    Context().App().LoadLand(land->resource, [self, id](bool ok) {
        UIMyLands* v = self.get();
        if (!v || !ok) return;
        v->m_ShownLandId = id;
        if (v->IsFront()) v->Context().App().LandZoomIn(false);
    });
}

void UIMyLands::OnSelLandClick() {
    User& user = Context().App().user();
    // Repeats the conditions under which ShowLand offers the button, so a click from elsewhere
    // cannot make a locked or missing land current.
    if (!user.playStage.IsOpenLand(m_CurLandId)) return;
    auto land = Context().Tables().GetLand(m_CurLandId);
    if (!land || !Context().App().IsSceneLoaded(land->resource)) return;
    // Must come before ActivateCurrentLand, which reads the current land from playStage.
    user.playStage.SetCurLandId(m_CurLandId);
    Context().App().SaveAppLocalData();
    ActivateCurrentLand(nullptr);
}

void UIMyLands::OnCloseClick() {
    Context().PlayOneShot("se_exit", 1.0f);
    // The current land was not changed while browsing, so this returns to where the player came
    // from.
    ActivateCurrentLand(nullptr);
}

// Activates the current land's scene, snaps the camera to its close-up while the browser is in
// front and takes the browser off the stack. Without the scene the browser still closes.
void UIMyLands::ActivateCurrentLand(std::function<void()> then) {
    auto land = CurrentLand();
    engine::Ref<UIMyLands> self(this);
    auto close = [self, then] {
        UIMyLands* v = self.get();
        if (!v) return;
        // Asked before RemoveView, because afterwards the browser is no longer in front and the
        // camera would not be moved.
        if (v->IsFront()) v->Context().App().LandZoomIn(false);
        v->Context().Views().RemoveView(v);
        if (then) then();
    };
    if (!land || !Context().App().IsSceneLoaded(land->resource)) {
        if (land) engine::Log::Warning("land browser: the scene " + land->resource + " of the current land is missing");
        close();
        return;
    }
    const int id = land->id;
    Context().App().LoadLand(land->resource, [self, id, close](bool ok) {
        UIMyLands* v = self.get();
        if (!v) return;
        // Recorded before close(), so that RemoveView finds the right scene in place. A failed
        // load leaves the id alone but still closes the browser.
        if (ok) v->m_ShownLandId = id;
        close();
    });
}
