#include "lobby/support/LobbyFixture.h"

#include <random>

#include "engine/core/Paths.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "src/app/AppBoot.h"
#include "src/app/AppManager.h"
#include "src/local/AppSound.h"
#include "src/local/LocalManager.h"
#include "src/local/UtilLocal.h"
#include "src/lobby/UILobby.h"
#include "src/lobby/UIMyLands.h"
#include "src/menu/UIMoreGames.h"
#include "src/ui/UIViewManager.h"
#include "src/user/UserSave.h"
#include "ui/support/ScreenTestKit.h"

const char* LobbyFixture::StandardStages() {
    return R"([
  {"id":1,"landId":1,"resource":"apple","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":60},
  {"id":2,"landId":1,"resource":"mushroom","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":60},
  {"id":3,"landId":1,"resource":"strawberry","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":60},
  {"id":4,"landId":1,"resource":"tree","stageCondition":"Deco","scriptString":4004,"star1":10,"star2":20,"star3":40,"rewardMax":60},
  {"id":5,"landId":1,"resource":"frog","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":60,"firstOpenCoin":50},
  {"id":6,"landId":1,"resource":"sunflower","stageCondition":"Deco","scriptString":4008,"star1":10,"star2":20,"star3":40,"rewardMax":60},
  {"id":7,"landId":2,"resource":"whale","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":60},
  {"id":8,"landId":2,"resource":"palm","stageCondition":"Deco","scriptString":4017,"star1":10,"star2":20,"star3":40,"rewardMax":60}
])";
}

// The starting value of landJson. A test that wants other lands assigns landJson before calling
// Boot, as later changes do not reach the loaded table.
const char* LobbyFixture::StandardLands() {
    return R"([
  {"id":1,"resource":"Land_Meadow","landName":3001,"landDesc":3101,"isUse":true,"ownerStageId":4},
  {"id":2,"resource":"Land_Seaside","landName":3002,"landDesc":3102,"isUse":true,"ownerStageId":0}
])";
}

// The base call keeps the small controller's own record, and its result is dropped; the value
// returned tells whether the file was written.
bool LobbyFixture::LobbyController::SaveAppLocalData() {
    BasicAppController::SaveAppLocalData();
    return UserSave::SaveAppLocalData(user());
}

void LobbyFixture::Boot(const std::string& stageJson, Controller controllerKind) {
    screentest::BeginScreenTest();
    std::random_device rd;
    dataDir = std::filesystem::temp_directory_path() / ("shardlands-lobby-" + std::to_string(rd()) + std::to_string(rd()));
    engine::Paths::SetDataDir(dataDir);

    tables.Write("Stage", stageJson);
    tables.Write("Land", landJson);
    tables.Write("Card", testtables::CardJson());
    tables.Write("Bgm", testtables::BgmJson());
    tables.Write("Common", testtables::CommonJson());
    // The game's strings, beside the test's tables.
    std::filesystem::copy_file(std::filesystem::path(SHARDLANDS_GENERATED_RESOURCES) / "Table" / "String.txt",
                               tables.root() / "Table" / "String.txt", std::filesystem::copy_options::overwrite_existing);
    tables.Load();
    engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);   // pictures the build draws
    LocalManager::Instance()->SetCurLanguage(LocalManager::Language::En);

    engine::Object* canvas = engine::Object::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    views = canvas->AddComponent<UIViewManager>();
    engine::Object* layout = engine::LoadObjectFile("Layouts/UILobby", canvas);
    ASSERT_NE(layout, nullptr) << (engine::Log::ErrorLines().empty() ? "" : engine::Log::ErrorLines().front());
    lobby = layout->GetComponent<UILobby>();
    ASSERT_NE(lobby, nullptr);
    layout->SetActive(false);
    engine::Object* browser = engine::LoadObjectFile("Layouts/UIMyLands", canvas);
    ASSERT_NE(browser, nullptr) << (engine::Log::ErrorLines().empty() ? "" : engine::Log::ErrorLines().front());
    myLands = browser->GetComponent<UIMyLands>();
    ASSERT_NE(myLands, nullptr);
    browser->SetActive(false);
    // The more-games popup (the back key opens it), without its list.
    engine::Object::Create("MoreGames", canvas)->AddComponent<UIMoreGames>()->gameObject().SetActive(false);
    screentest::AddStandardPopups(*canvas, *views);
    views->RegisterViewsIn(*canvas);

    if (controllerKind == Controller::Game) {
        // The controller's creation runs the start-up order (strings, tables, views, the player).
        app = engine::Object::Create("AppManager")->AddComponent<AppManager>();
    } else {
        // The steps of the game's start-up that the lobby relies on: the strings, the views with
        // their context, a new player saved once, the rewarded videos.
        LocalManager::Instance()->Init();
        game.context.app = &controller;
        game.UseTables(tables.loaded());
        controller.tables = &tables.loaded();
        game.Attach(views);
        views->Init();
        player().CreateFirst(Tables(), "lobby-test-device");
        player().playStage.CheckNextOpenLand(Tables());
        ASSERT_TRUE(UserSave::SaveAppLocalData(player()));
        game.UseAds()->Init();
    }
    AppBoot::MapDisplayModels(Tables());
    player().tutorial.SetState(Tutorial::State::End);
    // The daily gift was taken an hour ago, so it does not cover the lobby.
    player().attendanceEvent.ResetCoin(Tables());
    Frames(1);   // the first frame (the real controller's start screen state)
}

void LobbyFixture::TearDown() {
    screentest::EndScreenTest();
    // With an error code, remove_all reports a file system failure there instead of throwing out
    // of the tear-down.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// The two controllers each hold their own user, so tests should go through here and not through
// `controller` when they boot the real one.
User& LobbyFixture::player() { return app ? app->user() : controller.user(); }

const TableManager& LobbyFixture::Tables() const { return app ? app->tables() : tables.loaded(); }

// Call it after Boot, which creates the player these records belong to.
void LobbyFixture::SetStage(int id, int star, int paidCoin) {
    Stage& s = player().playStage.CreateStage(id);
    s.SetStar(star);
    s.SetPaidCoin(paidCoin);
}

void LobbyFixture::ShowLobby() {
    if (app) app->AppStart();
    else views->PushView<UILobby>();
    // 1.2 s is 72 frames.
    Seconds(1.2);   // the fade-in
}

// Each step advances the engine by 1/60 s. Seconds rounds to the nearest frame before calling
// this, so 0.5 s gives 30 steps.
void LobbyFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
}

void LobbyFixture::PressBack() {
    engine.input().PressBack();
    // The press is only queued on the input; the frame lets the engine handle it.
    Frames(1);
}

const std::vector<std::string>& LobbyFixture::Sounds() const { return app ? AppSound::played() : game.sound.played; }

nlohmann::json LobbyFixture::Popups() const { return UIPopupView::ShownLog(); }

nlohmann::json LobbyFixture::Toasts() const { return UIToast::ShownLog(); }

std::string LobbyFixture::FrontView() const {
    UIView* front = views->GetFrontView();
    // With no view open the name is empty, so a comparison fails readably instead of following a
    // null pointer.
    return front ? front->TypeName() : "";
}

std::string LobbyFixture::Text(int key) const { return UtilLocal::Get(key); }

User LobbyFixture::SavedPlayer() const {
    User saved;
    EXPECT_TRUE(UserSave::LoadAppLocalData(saved, Tables()));
    return saved;
}
