#include "game/support/GameScreenFixture.h"

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"
#include "platform/ads/IAdSdk.h"
#include "src/game/Model2DController.h"
#include "src/game/UIGameScript.h"
#include "src/game/UtilArcBall.h"
#include "src/local/LocalManager.h"
#include "src/local/UtilLocal.h"
#include "src/services/Advertising.h"
#include "src/ui/ParticleMoveTarget2.h"
#include "src/ui/UIAdCoinPopup.h"
#include "src/ui/UIBasicOneButtonPopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIBasicToast.h"
#include "src/ui/UIPopupView.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UITopToast.h"
#include "src/ui/UIViewManager.h"
#include "ui/support/ScreenTestKit.h"

namespace {
// The tests depend on the order and contents of these rows. 102 and 104 are the decoration stages,
// 103 alone has an opening price, and 201 is both the only stage of land 2 and the end of the
// table.
const char* kStages = R"([
  {"id":101,"landId":1,"resource":"apple","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":102,"landId":1,"resource":"tree","stageCondition":"Deco","scriptString":4102,"star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":103,"landId":1,"resource":"frog","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":100,"firstOpenCoin":50},
  {"id":104,"landId":1,"resource":"sunflower","stageCondition":"Deco","scriptString":4104,"star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":105,"landId":1,"resource":"cat","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":100},
  {"id":201,"landId":2,"resource":"crab","stageCondition":"Normal","star1":10,"star2":20,"star3":40,"rewardMax":100}
])";

// A view under the play screen, as the lobby is in the game.
class BaseView : public UIView {
    SHARDLANDS_COMPONENT(BaseView)
};

}  // namespace

void GameScreenFixture::SetUp() {
    screentest::BeginScreenTest();

    tables.Write("Stage", StageTable());
    tables.Write("Land", testtables::LandJson());
    tables.Write("Card", testtables::CardJson());
    tables.Write("Bgm", testtables::BgmJson());
    tables.Write("Common", testtables::CommonJson());
    tables.Load();
    engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
    engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);

    LocalManager* local = LocalManager::Instance();
    local->SetCurLanguage(LocalManager::Language::En);
    local->SetStrings(LocalManager::Load("String"));

    player.tutorial.SetState(Tutorial::State::End);
    controller.fixture = this;
    testGame.context.app = &controller;
    testGame.UseTables(tables.loaded());
    controller.tables = &tables.loaded();

    engine::Object* canvas = engine::Object::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    views = canvas->AddComponent<UIViewManager>();
    engine::Object* base = engine::Object::Create("Lobby", canvas);
    base->AddComponent<BaseView>();
    engine::Object* layout = engine::LoadObjectFile("Layouts/UIGame", canvas);
    ASSERT_NE(layout, nullptr) << (engine::Log::ErrorLines().empty() ? "" : engine::Log::ErrorLines().front());
    game = layout->GetComponent<UIGame>();
    ASSERT_NE(game, nullptr);

    screentest::AddStandardPopups(*canvas, *views);
    views->RegisterViewsIn(*canvas);
    testGame.Attach(views);
    views->Init();
    views->PushView<BaseView>();

    Advertising::SetToastHandler([this](int key) { views->ShowBasicToast(UtilLocal::Get(key)); });
    testGame.UseAds()->Init();
}

const char* GameScreenFixture::StageTable() const { return kStages; }

void GameScreenFixture::GameController::StartLobby() {
    BasicAppController::StartLobby();
    // The lobby may be started when the play screen is no longer open, so it is removed only if
    // the view manager still finds it.
    if (fixture->views->Find<UIGame>()) fixture->views->RemoveView(fixture->game);
}

void GameScreenFixture::TearDown() {
    engine.time().timeScale = 1.0f;
    screentest::EndScreenTest();
}

void GameScreenFixture::Open(int stageId) {
    // The closing message is kept in the fixture and stays there until a later close overwrites
    // it.
    views->PushView(game, nullptr, [this](ViewMessage& out) { lastOutMessage = out; });
    game->GameStart(stageId);
}

void GameScreenFixture::OpenAndPlay(int stageId) {
    Open(stageId);
    // Waits at most 600 frames, which is 10 s, for both the Play state and an enabled arc-ball,
    // since play can begin before the body may be turned. The assertion below covers only the
    // state, and its failure leaves this helper, not the calling test.
    for (int i = 0; i < 600; ++i) {
        Frame();
        if (game->state() == UIGame::State::Play && game->arcBall() && game->arcBall()->enabled()) break;
    }
    ASSERT_EQ(game->state(), UIGame::State::Play);
    Frame();   // the enter step's last frame
}

void GameScreenFixture::SolveNow(float roll) {
    engine::Object* model = game->model();
    ASSERT_NE(model, nullptr);
    const glm::vec2 finger{540.0f, 700.0f};
    Frame([&](engine::Input& in) {
        in.PointerMove(finger);
        in.PointerDown(finger);
    });
    // The finger holds still while the body faces the player (any roll).
    const float z = roll >= 0.0f ? roll : model->transform().localEulerAngles().z;
    // Zero x and y angles face the body to the player, while z keeps the requested roll, or the
    // present one if roll is negative. The velocity is cleared so that coasting does not turn the
    // body away within the same frame.
    Frame([&](engine::Input& in) {
        in.PointerMove(finger);
        model->transform().SetLocalEulerAngles({0.0f, 0.0f, z});
        if (UtilArcBall* a = game->arcBall()) a->velocity = {0.0f, 0.0f};
    });
    Frame([&](engine::Input& in) { in.PointerUp(finger); });
}

void GameScreenFixture::RunResult(double seconds) {
    // The count is cut to whole frames, so 1.5 s gives 90 frames, and a product just below a whole
    // number loses one.
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) Frame();
}

void GameScreenFixture::SetAds(const std::string& mode) {
    platform::FakeAdSdk::Mode m;
    ASSERT_TRUE(platform::FakeAdSdk::ParseMode(mode, m)) << mode;
    // The cast gives null unless the platform runs the fake ad service, and the assertion then
    // stops before the mode is set.
    auto* fake = dynamic_cast<platform::FakeAdSdk*>(&platform::Platform::Ads());
    ASSERT_NE(fake, nullptr);
    fake->SetMode(m);
}

void GameScreenFixture::LoadWithAds() {
    for (int i = 0; i < 120 && !Advertising::Instance()->IsRewardVideoLoaded(); ++i) Frame();
    ASSERT_TRUE(Advertising::Instance()->IsRewardVideoLoaded());
}

// Builds the coin counter and its flight by hand and hooks them up as views->topCoin. SetUp leaves
// them out, so only a test that calls this can watch the flight through the returned pointer.
ParticleMoveTarget2* GameScreenFixture::AddCoinCounter() {
    engine::Object* canvas = &views->gameObject();
    engine::Object* counter = engine::Object::Create("UITopCoin", canvas);
    auto* coin = counter->AddComponent<UITopCoin>();
    coin->coinIcon = engine::Object::Create("Icon", counter)->AddComponent<engine::Image>();
    coin->coinAmount = screentest::Label(coin, "Amount");
    engine::Object* flightObject = engine::Object::Create("CoinFlight", canvas);
    flightObject->AddComponent<engine::ParticleSystem>();
    auto* flight = flightObject->AddComponent<ParticleMoveTarget2>();
    flight->count = screentest::Label(flight, "Count");
    coin->particleMoveTarget = flight;
    views->topCoin = coin;
    return flight;
}

nlohmann::json GameScreenFixture::State() const { return UIGameScript::State(*game); }

std::vector<std::string> GameScreenFixture::ResultParts() const { return State()["result"].get<std::vector<std::string>>(); }

// The newest entry comes last in this log and in the one below, which is why the tests read
// back().
nlohmann::json GameScreenFixture::Popups() { return UIPopupView::ShownLog(); }
nlohmann::json GameScreenFixture::Toasts() { return UIToast::ShownLog(); }

std::string GameScreenFixture::Text(int key) const { return UtilLocal::Get(key); }
