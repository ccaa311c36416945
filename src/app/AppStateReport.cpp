#include "src/app/AppStateReport.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <fstream>
#include <iterator>

#include "engine/app/ScriptDriver.h"
#include "platform/Platform.h"
#include "platform/analytics/IAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/CameraBlur.h"
#include "src/app/AppManager.h"
#include "src/local/AppSound.h"
#include "src/services/AppStore.h"
#include "src/lobby/DecoFraming.h"
#include "src/lobby/LandController.h"
#include "src/lobby/PrinceController.h"
#include "src/lobby/SceneChangeBirdController.h"
#include "src/lobby/UILandOwnerChat.h"
#include "src/lobby/UILobby.h"
#include "src/lobby/UIStageBasicListItem.h"
#include "src/lobby/UIStageCard.h"
#include "src/lobby/UIStageDecoListItem.h"
#include "src/ui/UIPopupView.h"
#include "src/ui/UIToast.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/user/UserSave.h"
#include "src/user/UtilCryption.h"
#include "src/user/Global.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {
const char* StateName(AppManager::State s) {
    switch (s) {
        case AppManager::State::Intro: return "Intro";
        case AppManager::State::LoadLobby: return "LoadLobby";
        case AppManager::State::Lobby: return "Lobby";
        case AppManager::State::Game: return "Game";
    }
    return "?";
}
// Rounded to centimetres, in double so that the numbers read as written (-4.03, not -4.0300002).
nlohmann::json Vec(const glm::vec3& v) {
    auto cm = [](float f) { return std::round(static_cast<double>(f) * 100.0) / 100.0; };
    return {cm(v.x), cm(v.y), cm(v.z)};
}

// The story line while it is up, else null.
nlohmann::json Story(engine::Object* toast) {
    if (!toast || !toast->activeInHierarchy()) return nullptr;
    // The search includes inactive children, so a text that is itself hidden under a visible toast
    // is still reported.
    auto* text = toast->GetComponentInChildren<engine::Text>(true);
    return text ? nlohmann::json(text->text()) : nlohmann::json(nullptr);
}

// An object without a RectTransform gives the origin, so callers always get a point to compare.
glm::vec2 Centre(const engine::Object& o) {
    auto* r = engine::RectTransform::Of(const_cast<engine::Object&>(o));
    if (!r) return glm::vec2(0.0f);
    const auto c = r->GetWorldCorners();
    return glm::vec2((c[0] + c[2]) * 0.5f);
}

// The stage ids of the row nearest the middle of the list's window: where the list is scrolled to.
nlohmann::json CentreRow(UILobby& lobby) {
    if (!lobby.scrollRect) return nullptr;
    const float mid = Centre(lobby.scrollRect->gameObject()).y;
    const auto rows = lobby.RowStageIds();
    int best = -1;
    float bestDistance = 0.0f;
    // Rows and ids are paired by index, so the loop stops at the shorter list and rows[best] stays
    // in range. A null row is skipped without shifting the pairing.
    for (size_t i = 0; i < lobby.stageListItems().size() && i < rows.size(); ++i) {
        engine::Object* o = lobby.stageListItems()[i].get();
        if (!o) continue;
        const float d = std::fabs(Centre(*o).y - mid);
        // Keeps the smallest distance, and the earlier row on a tie. With the middle at 400 and
        // row centres at 520, 390 and 260, the distances are 120, 10 and 140, so the second row
        // wins.
        if (best < 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
    }
    return best < 0 ? nlohmann::json(nullptr) : nlohmann::json(rows[best]);
}

// Each card of the list by stage id: what its reward pill says (null when the pill is hidden)
// and whether its padlock shows.
nlohmann::json Cards(UILobby& lobby) {
    // Starts as an object so that a list with no cards reports {} and not null.
    nlohmann::json out = nlohmann::json::object();
    auto add = [&](UIStageCard* card) {
        // Decoration rows and half-filled basic rows may pass a null card; one not yet initialised
        // is left out too, so no entry is made under its id.
        if (!card || !card->IsInit()) return;
        const bool pill = card->rewardRoot && card->rewardRoot->activeSelf();
        out[std::to_string(card->id())] = {
            {"pill", pill && card->remainCoin ? nlohmann::json(card->remainCoin->text()) : nlohmann::json(nullptr)},
            {"locked", card->lockRoot && card->lockRoot->activeSelf()}};
    };
    for (const auto& r : lobby.stageListItems()) {
        engine::Object* o = r.get();
        if (!o) continue;
        if (auto* basic = o->GetComponent<UIStageBasicListItem>()) {
            add(basic->first.get());
            add(basic->second.get());
        } else if (auto* deco = o->GetComponent<UIStageDecoListItem>()) {
            add(deco->card.get());
        }
    }
    return out;
}

// The initialiser of this constant does the registering, so no other code has to call it. The
// lambdas defer the work: a report is built when its reporter is called, not at registration.
const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddStateReporter("app", [] { return AppStateReport::App(); });
    script.AddStateReporter("user", [] { return AppStateReport::UserState(); });
    script.AddStateReporter("lobby", [] { return AppStateReport::Lobby(); });
    script.AddStateReporter("land", [] { return AppStateReport::Land(); });
    script.AddStateReporter("views", [] { return AppStateReport::Views(); });
    script.AddStateReporter("coinCounter", [] { return AppStateReport::CoinCounter(); });
    script.AddStateReporter("analytics", [] { return AppStateReport::Analytics(); });
    script.AddStateReporter("fonts", [] { return AppStateReport::Fonts(); });
});
}  // namespace

nlohmann::json AppStateReport::App() {
    AppManager* app = AppManager::Running();
    if (!app) return nullptr;
    nlohmann::json out = {{"state", StateName(app->state())}};
    if (engine::Camera* cam = engine::Camera::main()) {
        out["cameraPosition"] = Vec(cam->transform().position());
        // The colour the land's sky clears to, "#rrggbb".
        char sky[8];
        const glm::vec4 c = glm::clamp(cam->backgroundColor, 0.0f, 1.0f) * 255.0f + 0.5f;
        std::snprintf(sky, sizeof sky, "#%02x%02x%02x", static_cast<unsigned>(c.r), static_cast<unsigned>(c.g), static_cast<unsigned>(c.b));
        out["sky"] = sky;
        auto* blur = cam->gameObject().GetComponent<engine::CameraBlur>();
        out["blur"] = blur && blur->blurring();
    }
    out["sounds"] = AppSound::played();
    out["storePages"] = AppStore::opened();
    if (engine::Object* o = app->attendanceNoTouch.get()) out["attendanceNoTouch"] = o->activeSelf();
    return out;
}

namespace {
// What the save file holds now: what a restart at this moment would open with.
nlohmann::json Saved() {
    // Read only: a broken file is left where it is (loading it for the game would move it aside).
    std::ifstream in(Global::GetAppLocalFileName(), std::ios::binary);
    // A file that cannot be opened reports null, while one that opens but throws during decryption
    // or reading reports "unreadable".
    if (!in) return nullptr;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const User saved = UserSave::FromSaveText(UtilCryption::Decrypt(text));
        int stars = 0;
        // Stars are summed over the saved stages: stages with 3, 2 and 0 stars give 5.
        for (const auto& entry : saved.playStage.stages()) stars += entry.value.star();
        return {{"coin", saved.userInfo.coin()}, {"curLandId", saved.playStage.curLandId()}, {"stars", stars}};
    } catch (const std::exception&) {
        return "unreadable";
    }
}
}  // namespace

nlohmann::json AppStateReport::UserState() {
    AppManager* app = AppManager::Running();
    if (!app) return nullptr;
    User& user = app->user();
    nlohmann::json stages = nlohmann::json::object();
    for (const auto& entry : user.playStage.stages())
        stages[std::to_string(entry.key)] = {{"star", entry.value.star()}, {"paidCoin", entry.value.paidCoin()}, {"playTime", entry.value.playTime()}};
    return {{"coin", user.userInfo.coin()},
            {"curLandId", user.playStage.curLandId()},
            {"tutorial", std::string(Tutorial::Name(user.tutorial.state()))},
            {"isShowReview", user.history.isShowReview()},
            {"saved", Saved()},
            {"stages", stages}};
}

nlohmann::json AppStateReport::Lobby() {
    if (!UIViewManager::Running()) return nullptr;
    UILobby* lobby = UIViewManager::Running()->GetRegistered<UILobby>();
    if (!lobby) return nullptr;
    return {{"rows", lobby->RowStageIds()},
            {"landId", lobby->curLandId()},
            {"active", lobby->gameObject().activeInHierarchy()},
            {"isGameStart", lobby->isGameStart()},
            {"isDecoCinematic", lobby->isDecoCinematic()},
            {"isBackButton", lobby->IsBackButton()},
            {"chatTarget", lobby->landOwnerChat && lobby->landOwnerChat->gameObject().activeSelf() && lobby->landOwnerChat->target()
                               ? nlohmann::json(lobby->landOwnerChat->target()->name()) : nlohmann::json(nullptr)},
            {"story", Story(lobby->scriptToast.get())},
            {"decoSkipButton", lobby->decoSkipButton && lobby->decoSkipButton->activeSelf()},
            {"centreRow", CentreRow(*lobby)},
            {"cards", Cards(*lobby)}};
}

nlohmann::json AppStateReport::Views() {
    if (!UIViewManager::Running()) return nullptr;
    nlohmann::json open = nlohmann::json::array();
    for (UIView* v : UIViewManager::Running()->ActiveViews())
        if (v) open.push_back(v->TypeName());
    UIView* front = UIViewManager::Running()->GetFrontView();
    return {{"open", open},
            {"front", front ? nlohmann::json(front->TypeName()) : nlohmann::json(nullptr)},
            {"popups", UIPopupView::OpenPopups()},
            {"popupsShown", UIPopupView::ShownLog()},
            {"toasts", UIToast::ShownLog()}};
}

nlohmann::json AppStateReport::Land() {
    AppManager* app = AppManager::Running();
    if (!app) return nullptr;
    nlohmann::json out = {{"scene", engine::Engine::Current().scenes().activeScene().name()}};
    LandController* land = app->landController();
    if (!land) return out;
    nlohmann::json decos = nlohmann::json::array();
    for (auto& d : land->gameDecos)
        if (engine::Object* o = d.get(); o && o->activeSelf()) decos.push_back(o->name());
    out["decorations"] = decos;
    // Shown objects that lie whole in the camera's picture (their bounds' corners).
    engine::Camera* cam = engine::Camera::main();
    auto wholeInView = [cam](engine::Object* o) {
        glm::vec3 centre, extents;
        if (!cam || !o || !o->activeInHierarchy() || !DecoFraming::Bounds(*o, centre, extents)) return false;
        const engine::Rect screen = cam->pixelRect();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
            const glm::vec3 p = cam->WorldToScreenPoint(centre + sign * extents);
            if (!(p.z > 0.0f && p.x >= screen.xMin() && p.x <= screen.xMax() && p.y >= screen.yMin() && p.y <= screen.yMax())) return false;
        }
        return true;
    };
    nlohmann::json inView = nlohmann::json::array();
    for (auto& d : land->gameDecos)
        if (engine::Object* o = d.get(); o && o->activeSelf() && wholeInView(o)) inView.push_back(o->name());
    out["decorationsInView"] = inView;
    // What the presentation fades because it stands between the camera and the new decoration.
    nlohmann::json faded = nlohmann::json::array();
    if (auto* sight = land->gameObject().GetComponent<DecoClearSight>())
        for (auto* r : land->gameObject().GetComponentsInChildren<engine::MeshRenderer>(false))
            if (sight->IsFaded(*r)) faded.push_back((r->gameObject().parent() ? r->gameObject().parent()->name() + "/" : "") + r->gameObject().name());
    out["faded"] = faded;
    out["isInput"] = land->isInput();
    auto* bird = land->sceneChangeBirdController.get();
    out["bird"] = bird && bird->gameObject().activeSelf();
    out["birdInView"] = bird && wholeInView(&bird->gameObject());
    if (auto* prince = land->princeController.get()) {
        out["prince"] = prince->gameObject().name();
        out["princeInView"] = wholeInView(&prince->gameObject());
    }
    return out;
}

nlohmann::json AppStateReport::CoinCounter() {
    if (!UIViewManager::Running()) return nullptr;
    UITopCoin* counter = UIViewManager::Running()->topCoin.get();
    if (!counter) return nullptr;
    static const char* const kStates[] = {"Normal", "CoinUp", "CoinDown"};
    nlohmann::json out = {{"shown", counter->coinAmount ? nlohmann::json(counter->coinAmount->text()) : nlohmann::json(nullptr)},
                          {"state", kStates[static_cast<int>(counter->state())]},
                          {"coin", counter->coin()}};
    if (counter->canvasGroup) out["alpha"] = std::round(counter->canvasGroup->alpha * 100.0f) / 100.0f;
    return out;
}

nlohmann::json AppStateReport::Analytics() {
    // The game without a real analytics service keeps the events it sent: their names, in order.
    auto* recording = dynamic_cast<platform::RecordingAnalytics*>(&platform::Platform::Analytics());
    if (!recording) return nullptr;
    return recording->EventNames();
}

nlohmann::json AppStateReport::Fonts() {
    // Every font a text of the interface uses, hidden texts included, by the root it lies under.
    nlohmann::json out = nlohmann::json::object();
    engine::Engine::Current().scenes().ForEachRoot([&](engine::Object& root) {
        // The set lists a font once however many texts use it, and in sorted order, so the report
        // does not depend on the order of the texts.
        std::set<std::string> fonts;
        for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(true)) fonts.insert(text->fontPath());
        if (!fonts.empty()) out[root.name()] = fonts;
    });
    return out;
}
