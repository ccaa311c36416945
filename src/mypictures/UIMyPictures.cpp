#include "src/mypictures/UIMyPictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "engine/backend/Backend.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/model/PictureLink.h"
#include "engine/model/PictureModel.h"
#include "platform/share/IShareSheet.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Paths.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/game/UIGame.h"
#include "src/lobby/PictureMesh.h"
#include "src/local/UILocalText.h"
#include "src/local/UtilLocal.h"
#include "src/mypictures/PictureLibrary.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

SHARDLANDS_REGISTER_COMPONENT(UIMyPictures)

#ifndef SHARDLANDS_PLAY_URL
#define SHARDLANDS_PLAY_URL "https://velomar.github.io/shardlands/play/"
#endif

namespace {
const glm::vec4 kStarOn{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kStarOff{0.17f, 0.23f, 0.40f, 0.25f};
constexpr float kCardPicture = 210.0f;   // the longer side of the picture on a card, canvas pixels
// How long a frame may spend making cards (one is made in any case): cards come a few a frame.
constexpr auto kCardTimePerFrame = std::chrono::milliseconds(8);
constexpr int kEmptyNoteWithPicker = 2185;   // the empty note where pictures come from the picker and drops

std::string DisplayName(const std::string& id) { return PictureLibrary::DisplayName(id); }

template <class T>
T* Part(engine::Object& row, const std::string& path) {
    engine::Object* o = row.FindChild(path);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

// Both are defined here because the header only declares PictureLibrary, and unique_ptr needs the
// whole type to delete it.
UIMyPictures::UIMyPictures() = default;
UIMyPictures::~UIMyPictures() = default;

void UIMyPictures::LoadFields(const engine::SceneReader& reader) {
    UICollectionScreen::LoadFields(reader);
    reader.ObjectRef("progressRoot", progressRoot);
    engine::ReadComponentField(reader, "progressFill", progressFill);
    engine::ReadComponentField(reader, "progressLabel", progressLabel);
    reader.ObjectRef("emptyRoot", emptyRoot);
    reader.ObjectRef("addButton", addButton);
}

std::filesystem::path UIMyPictures::DefaultFolder() { return engine::Paths::DataDir() / PictureLibrary::kFolderName; }

void UIMyPictures::SetFolder(std::filesystem::path folder) {
    m_Folder = std::move(folder);
    // Dropping the library waits for the conversion it has under way and ends references taken
    // from Library(). The next call makes one for the new folder, whose list is empty until it is
    // scanned.
    m_Library.reset();
}

PictureLibrary& UIMyPictures::Library() {
    if (!m_Library) m_Library = std::make_unique<PictureLibrary>(m_Folder.empty() ? DefaultFolder() : m_Folder);
    return *m_Library;
}

void UIMyPictures::Rescan() {
    Library().Scan();
    UpdateUIAll();
    TellUnusableNames();
}

// A picture whose file name holds a line break or a tab is named (those shown as spaces) so the
// player can rename it; once per file and run.
void UIMyPictures::TellUnusableNames() {
    if (!m_Library) return;
    for (std::string name : m_Library->TakeUnusableNames()) {
        engine::Log::Warning("my pictures: the name of a picture file holds a control character; it is left out: " + engine::NearestUtf8(name));
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
        Context().Views().ShowBasicToast(UtilLocal::Get(2050, {FormatArg(engine::NearestUtf8(name))}));
    }
}

// Each opening reads the folder again: a picture copied in while the game runs shows the next time.
void UIMyPictures::ShowView() {
    Library().Scan();
    UICollectionScreen::ShowView();
    TellUnusableNames();
}

void UIMyPictures::BuildRows() { UpdateUIAll(); }

void UIMyPictures::RegisterHandlers(engine::HandlerTable& handlers) {
    UICollectionScreen::RegisterHandlers(handlers);
    handlers.Bind("OnAddClick", [this] { OnAddClick(); });
}

void UIMyPictures::OnAddClick() {
    if (!engine::Backend::Get().PickFiles()) engine::Log::Warning("my pictures: there is no file picker here");
}

std::vector<std::string> UIMyPictures::shownIds() const { return m_RowIds; }

void UIMyPictures::UpdateUIAll() {
    SyncRows();
    FillWindow();
    for (auto& [id, card] : m_Cards)
        if (engine::Object* row = card.get()) FillRow(*row, id);
    // Where the system has a file picker (a page), the header's camera button opens it and the
    // empty note says so instead of naming the data folder.
    const bool picker = engine::Backend::Get().canPickFiles();
    if (engine::Object* b = addButton.get()) b->SetActive(picker);
    if (engine::Object* e = emptyRoot.get()) {
        e->SetActive(m_RowIds.empty() && !Library().busy());
        if (picker)
            if (auto* note = Part<UILocalText>(*e, "Label"); note && note->id() != kEmptyNoteWithPicker) {
                note->SetId(kEmptyNoteWithPicker);
                note->WriteText();
            }
    }
    UpdateProgress();
}

// The list's column layout says where rows go; from here on the screen places them itself, so
// that a row needs no card to take its room.
void UIMyPictures::ReadColumn() {
    if (m_Column.read) return;
    engine::Object* content = scrollParent.get();
    engine::Object* templ = scrollItemTemplate.get();
    if (!content || !templ) return;
    if (auto* group = content->GetComponent<engine::VerticalLayoutGroup>()) {
        m_Column.left = group->padding.x;
        m_Column.right = group->padding.y;
        m_Column.top = group->padding.z;
        m_Column.bottom = group->padding.w;
        m_Column.spacing = group->spacing;
        group->SetEnabled(false);
    }
    if (auto* fitter = content->GetComponent<engine::ContentSizeFitter>()) fitter->SetEnabled(false);
    if (auto* r = templ->GetComponent<engine::RectTransform>()) m_Column.rowHeight = r->sizeDelta.y;
    m_Column.read = true;
}

void UIMyPictures::PlaceCard(engine::Object& card, size_t row) const {
    auto* r = card.GetComponent<engine::RectTransform>();
    if (!r) return;
    r->anchorMin = {0.0f, 1.0f};
    r->anchorMax = {1.0f, 1.0f};
    r->pivot = {0.5f, 1.0f};
    r->sizeDelta = {-(m_Column.left + m_Column.right), m_Column.rowHeight};
    r->anchoredPosition = {(m_Column.left - m_Column.right) * 0.5f,
                           -(m_Column.top + static_cast<float>(row) * (m_Column.rowHeight + m_Column.spacing))};
    card.SetName("Picture" + std::to_string(row + 1));
}

// The rows follow the library's ready pictures in name order; the content is as tall as all of
// them. A card whose picture has gone goes too; the others stay, placed at their new rows.
void UIMyPictures::SyncRows() {
    ReadColumn();
    std::vector<std::string> ready;
    for (const MyPicture& p : Library().pictures())
        if (p.state == MyPicture::State::Ready) ready.push_back(p.id);
    if (ready == m_RowIds && m_RowOf.size() == m_RowIds.size()) return;
    m_RowIds = std::move(ready);
    m_RowOf.clear();
    for (size_t i = 0; i < m_RowIds.size(); ++i) m_RowOf.emplace(m_RowIds[i], i);
    for (auto it = m_Cards.begin(); it != m_Cards.end();) {
        engine::Object* card = it->second.get();
        const auto row = m_RowOf.find(it->first);
        if (card && row != m_RowOf.end()) {
            PlaceCard(*card, row->second);
            ++it;
            continue;
        }
        if (card) engine::Object::DestroyImmediate(card);
        it = m_Cards.erase(it);
    }
    if (engine::Object* content = scrollParent.get())
        if (auto* r = content->GetComponent<engine::RectTransform>()) {
            const float n = static_cast<float>(m_RowIds.size());
            r->sizeDelta.y = m_Column.top + m_Column.bottom + n * m_Column.rowHeight + std::max(0.0f, n - 1.0f) * m_Column.spacing;
        }
}

// Cards for the rows in the list's window and half a window above and below it, the nearest to
// the window first, as many as a few milliseconds allow (one at least): a fling through thousands
// of pictures costs a few cards a frame, never all of them. Cards more than two windows away go.
void UIMyPictures::FillWindow() {
    engine::Object* content = scrollParent.get();
    if (!content || m_RowIds.empty() || !gameObject().activeInHierarchy()) return;
    auto* contentRect = content->GetComponent<engine::RectTransform>();
    auto* viewRect = content->parent() ? content->parent()->GetComponent<engine::RectTransform>() : nullptr;
    if (!contentRect) return;
    float view = viewRect ? viewRect->rect().height : 0.0f;
    if (!(view > 1.0f)) view = 1920.0f;   // before the first layout: a screen's height
    const float pitch = std::max(1.0f, m_Column.rowHeight + m_Column.spacing);
    const float top = contentRect->anchoredPosition.y - m_Column.top;   // the window's top, from the first row's
    const auto rowAt = [&](float y) {
        const float r = std::floor(y / pitch);
        return static_cast<long>(std::clamp(r, -1.0f, static_cast<float>(m_RowIds.size())));
    };
    const long n = static_cast<long>(m_RowIds.size());
    const long first = std::max(0L, rowAt(top - view * 0.5f)), last = std::min(n - 1, rowAt(top + view * 1.5f));
    const long keepFirst = rowAt(top - view * 2.0f), keepLast = rowAt(top + view * 3.0f);
    for (auto it = m_Cards.begin(); it != m_Cards.end();) {
        const long row = static_cast<long>(m_RowOf.at(it->first));
        if (it->second.get() && row >= keepFirst && row <= keepLast) {
            ++it;
            continue;
        }
        if (engine::Object* card = it->second.get()) engine::Object::DestroyImmediate(card);
        it = m_Cards.erase(it);
    }
    if (first > last) return;
    // From the middle of the window outwards.
    const long middle = std::clamp(rowAt(top + view * 0.5f), first, last);
    std::vector<long> wanted;
    for (long d = 0; middle - d >= first || middle + d <= last; ++d) {
        if (middle + d <= last) wanted.push_back(middle + d);
        if (d > 0 && middle - d >= first) wanted.push_back(middle - d);
    }
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + kCardTimePerFrame;
    bool made = false;
    for (long row : wanted) {
        const std::string& id = m_RowIds[static_cast<size_t>(row)];
        if (m_Cards.count(id)) continue;
        if (made && Clock::now() >= until) break;
        engine::Object* card = MakeCard(id);
        if (!card) break;
        PlaceCard(*card, static_cast<size_t>(row));
        FillRow(*card, id);
        m_Cards.emplace(id, engine::Ref<engine::Object>(card));
        made = true;
    }
    if (made) engine::UILayout::LayoutSubtree(*content);
}

engine::Object* UIMyPictures::MakeCard(const std::string& id) {
    engine::Object* row = CopyRow("Picture");
    if (!row) return nullptr;
    if (auto* b = Part<engine::Button>(*row, "PlayButton")) b->onClick.AddListener([this, id] { OnPlayClick(id); });
    if (auto* b = Part<engine::Button>(*row, "Face")) b->onClick.AddListener([this, id] { OnPlayClick(id); });
    if (auto* b = Part<engine::Button>(*row, "RemoveButton")) b->onClick.AddListener([this, id] { OnRemoveClick(id); });
    if (auto* b = Part<engine::Button>(*row, "ShareButton")) b->onClick.AddListener([this, id] { OnShareClick(id); });
    if (const MyPicture* p = Library().Find(id)) ShowPicture(*row, p->model);
    return row;
}

// The finished picture on the card's face, its longer side as wide as the face allows.
void UIMyPictures::ShowPicture(engine::Object& row, const std::filesystem::path& model) {
    engine::Object* root = row.FindChild("Face/Model");
    if (!root) return;
    const auto picture = engine::PictureModel::LoadFile(model);   // logs why when it cannot be read
    if (!picture || picture->triangles.empty()) return;
    const glm::vec3 lo = picture->BoundsMin(), hi = picture->BoundsMax();
    // The floor of 0.001 keeps a model without width from causing a division by zero. The size
    // passed below is the height that makes the longer side 210: a model 4 wide and 2 high gets
    // 210 * 0.5 = 105, while one 2 wide and 4 high gets the full 210, as the ratio is capped at 1.
    const float w = std::max(0.001f, hi.x - lo.x), h = std::max(0.001f, hi.y - lo.y);
    auto mesh = PictureMesh::FromModel(*picture, kCardPicture * std::min(1.0f, h / w), false);
    if (!mesh) return;
    engine::Object* copy = engine::Object::Create("Picture", root);
    copy->SetLayerRecursively(root->layer());
    copy->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    copy->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Velomar/UnlitVertexColor"));
}

void UIMyPictures::FillRow(engine::Object& row, const std::string& id) {
    const MyPictures::Record* record = Player().myPictures.Get(id);
    if (auto* t = Part<engine::Text>(row, "Name")) t->SetText(DisplayName(id));
    // Without a record the stars are all off and text 2175 stands in for the time. With a grade of
    // 2, Star1 and Star2 are lit and Star3 is not.
    const int stars = record ? record->star : 0;
    for (int i = 1; i <= 3; ++i)
        if (auto* star = Part<engine::Image>(row, "Stars/Star" + std::to_string(i))) star->color = stars >= i ? kStarOn : kStarOff;
    if (auto* t = Part<engine::Text>(row, "Time"))
        t->SetText(record ? UtilLocal::Get(2174, {FormatArg(UIGame::TimeText(static_cast<float>(record->playTime)))})
                          : UtilLocal::Get(2175));
}

void UIMyPictures::UpdateProgress() {
    // m_Library is read directly, so this method does not create one. Each call takes the lock by
    // itself and the worker may move on in between, so the values can come from different moments.
    // With no current file the bar is drawn at 0.
    const std::string current = m_Library ? m_Library->converting() : std::string();
    const bool shown = m_Library && m_Library->busy();
    if (engine::Object* root = progressRoot.get()) root->SetActive(shown);
    if (!shown) return;
    const float p = current.empty() ? 0.0f : std::clamp(m_Library->progress(), 0.0f, 1.0f);
    if (engine::RectTransform* fill = progressFill.get()) fill->anchorMax.x = p;
    if (engine::Text* t = progressLabel.get())
        t->SetText(UtilLocal::Get(2172, {FormatArg(DisplayName(current.empty() ? std::string("...") : current)),
                                         FormatArg(static_cast<int>(std::lround(p * 100.0f)))}));
}

void UIMyPictures::OnFileDropped(const std::filesystem::path& file) {
    UIViewManager* views = UIViewManager::Running();
    UIMyPictures* screen = views ? views->GetRegistered<UIMyPictures>() : nullptr;
    if (!screen || !screen->HasContext()) {
        engine::Log::Warning("my pictures: a file was dropped before the game was ready; it is left where it is");
        return;
    }
    screen->ImportDropped(file);
}

void UIMyPictures::ImportDropped(const std::filesystem::path& file) {
    const std::string name = engine::NearestUtf8(file.filename().string());
    std::string error;
    const std::optional<std::string> id = Library().Import(file, &error);
    UIViewManager& views = Context().Views();
    if (!id) {
        engine::Log::Warning("my pictures: the dropped file " + name + " was not added: " + error);
        views.ShowBasicToast(UtilLocal::Get(2183, {FormatArg(name)}));
        return;
    }
    engine::Log::Info("my pictures: " + file.string() + " was copied in as " + *id);
    views.ShowBasicToast(UtilLocal::Get(2182, {FormatArg(DisplayName(*id))}));
    if (gameObject().activeSelf()) {
        UpdateUIAll();
        return;
    }
    // Shown from the lobby (or over its side menu), so the player sees the picture being made;
    // during play the picture waits in the list.
    if (views.IsFront("UILobby") || views.IsFront("UISideMenu")) views.PushView(this);
}

std::string UIMyPictures::KeepPuzzle(const engine::PictureModel& model, int playSeconds) {
    std::string error;
    const std::optional<std::string> id = Library().AddPuzzle(model, &error);
    const std::string name = model.name.empty() ? UtilLocal::Get(2343) : model.name;
    if (!id) {
        engine::Log::Warning("my pictures: the puzzle " + model.name + " from a link was not kept: " + error);
        Context().Views().ShowBasicToast(UtilLocal::Get(2341, {FormatArg(name)}));
        return "";
    }
    engine::Log::Info("my pictures: the puzzle from a link was kept as " + *id);
    Player().myPictures.SetResult(Context().Tables(), *id, playSeconds);
    Context().App().SaveAppLocalData();
    Context().Views().ShowBasicToast(UtilLocal::Get(2340, {FormatArg(name)}));
    if (gameObject().activeSelf()) UpdateUIAll();
    return *id;
}

void UIMyPictures::OnPlayClick(const std::string& id) {
    const MyPicture* p = Library().Find(id);
    if (!p || p->state != MyPicture::State::Ready) return;
    Context().PlayOneShot("se_cardopen", 1.0f);
    // Back from the play screen, this screen is in front again and its ShowView writes the rows anew.
    Context().App().StartPicture(id, p->model, nullptr);
}

std::string UIMyPictures::OnShareClick(const std::string& id) {
    const MyPicture* p = Library().Find(id);
    if (!p || p->state != MyPicture::State::Ready) return "";
    Context().PlayOneShot("se_click", 1.0f);
    std::optional<engine::PictureModel> model = engine::PictureModel::LoadFile(p->model);   // logs why when it cannot be read
    std::optional<engine::PictureLink::Made> made;
    if (model) {
        model->name = DisplayName(id);
        const MyPictures::Record* record = Player().myPictures.Get(id);
        made = engine::PictureLink::Make(SHARDLANDS_PLAY_URL, *model,
                                         record ? std::optional<double>(static_cast<double>(record->playTime)) : std::nullopt);
    }
    if (!made) {
        engine::Log::Warning("my pictures: no link could be made of " + id);
        Context().Views().ShowBasicToast(UtilLocal::Get(2344, {FormatArg(DisplayName(id))}));
        return "";
    }
    engine::Log::Info("my pictures: the link of " + id + " has " + std::to_string(made->link.size()) + " characters (" +
                      std::to_string(model->triangles.size()) + " pieces)");
    switch (Context().Share().ShareLink(DisplayName(id), made->link)) {
        case platform::LinkShare::Shared: break;   // the share sheet speaks for itself
        case platform::LinkShare::Copied: Context().Views().ShowBasicToast(UtilLocal::Get(2342, {FormatArg(DisplayName(id))})); break;
        case platform::LinkShare::Failed: Context().Views().ShowBasicToast(UtilLocal::Get(2344, {FormatArg(DisplayName(id))})); break;
    }
    return made->link;
}

void UIMyPictures::OnRemoveClick(const std::string& id) {
    if (!Library().Find(id)) return;
    engine::Ref<UIMyPictures> self(this);
    Context().Views().ShowBasicPopup(
        [self, id] {
            UIMyPictures* screen = self.get();
            if (!screen) return;
            std::string error;
            if (!screen->Library().Remove(id, &error)) {
                engine::Log::Warning("my pictures: " + id + " could not be removed: " + error);
                screen->Context().Views().ShowBasicToast(UtilLocal::Get(2184, {FormatArg(engine::NearestUtf8(id))}));
                return;
            }
            if (screen->Player().myPictures.Remove(id)) screen->Context().App().SaveAppLocalData();
            screen->Context().PlayOneShot("se_exit", 1.0f);
            screen->UpdateUIAll();
        },
        [] {}, UtilLocal::Get(2177), UtilLocal::Get(2178, {FormatArg(DisplayName(id))}), UtilLocal::Get(2179), UtilLocal::Get(2180));
    Context().PlayOneShot("popup_natural", 1.0f);
}

void UIMyPictures::Update() {
    if (!m_Library) return;
    bool changed = false;
    for (const PictureLibrary::Event& e : m_Library->Poll()) {
        changed = true;
        if (e.ok) {
            engine::Log::Info("my pictures: " + e.id + " is ready to play");
            continue;
        }
        engine::Log::Warning("my pictures: " + e.id + " could not be made into a puzzle: " + e.error);
        // A full disk is said as such: the picture is fine, and it is tried again next time.
        Context().Views().ShowBasicToast(UtilLocal::Get(e.retry ? 2049 : 2173, {FormatArg(engine::NearestUtf8(e.id))}));
    }
    TellUnusableNames();
    if (changed) {
        SyncRows();
        if (engine::Object* e = emptyRoot.get()) e->SetActive(m_RowIds.empty() && !Library().busy());
    }
    // The cards follow the list as it scrolls; a picture that became ready costs its own card.
    FillWindow();
    UpdateProgress();
}
