#include "src/ui/UIPopupGallery.h"

#include "src/local/AppSound.h"
#include "src/ui/BasicAppController.h"
#include "src/ui/GameContext.h"

#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "src/data/TableManager.h"
#include "src/local/LocalManager.h"
#include "src/local/UIChangeFontChildAll.h"
#include "src/local/UILocalText.h"
#include "src/local/UtilLocal.h"
#include "src/services/Advertising.h"
#include "src/ui/AutoReferenceResolutionMatch.h"
#include "src/ui/UIAttendanceNextPopup.h"
#include "src/ui/UIAttendanceReceivePopup.h"
#include "src/ui/UIBasicOneButtonPopup.h"
#include "src/ui/UIBasicPopup.h"
#include "src/ui/UIScriptToast.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/user/User.h"

namespace {
// Runs during static initialisation, so the mode is registered without a call from elsewhere.
const bool kRegistered = engine::AppModes::Register("demo:popups", UIPopupGallery::StartMode);

// A tile of the sample screen: a coloured block with a label of the localisation table.
void Tile(engine::Object& parent, const std::string& name, glm::vec2 position, glm::vec2 size, const glm::vec4& colour, int key) {
    engine::Object* tile = engine::Object::Create(name, &parent);
    auto* r = tile->AddComponent<engine::RectTransform>();
    // Both anchors sit at the parent's centre, so size is the tile's full size and position is its
    // offset from the middle of the screen.
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->sizeDelta = size;
    r->anchoredPosition = position;
    auto* image = tile->AddComponent<engine::Image>();
    image->SetSprite("UI/panel");
    // Slicing keeps the 40-unit border unstretched, so one panel sprite serves tiles of 900x200 as
    // well as 420x300.
    image->type = engine::Image::Type::Sliced;
    image->border = glm::vec4(40.0f);
    image->color = colour;
    engine::Object* label = engine::Object::Create("Label", tile);
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->SetFont("Fonts/NotoSansCJKkr-Regular");
    text->fontSize = 56;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};
    label->AddComponent<UILocalText>()->SetId(key);
}
}  // namespace

UIPopupGallery::UIPopupGallery() : m_App(std::make_unique<BasicAppController>()), m_Context(std::make_unique<GameContext>()) {}
// The unique_ptr members cannot be copied, so a copy gets a fresh controller and context. The UI
// system, the overlay reference and the step name are not carried over: they start empty.
UIPopupGallery::UIPopupGallery(const UIPopupGallery& other)
    : engine::Component(other), m_App(std::make_unique<BasicAppController>()), m_Context(std::make_unique<GameContext>()) {}
// Releases the UI system before the other members; by reverse declaration order m_Step and
// m_Common would go first. The body stands here because destroying the unique_ptr members needs
// the full types, which the header only forward-declares.
UIPopupGallery::~UIPopupGallery() { m_UiSystem.reset(); }

bool UIPopupGallery::StartMode(engine::Application& app, const std::vector<std::string>&) {
    engine::Object* root = engine::Object::Create("PopupGallery");
    root->SetActive(false);
    auto* gallery = root->AddComponent<UIPopupGallery>();
    gallery->m_UiSystem = std::make_unique<engine::UISystem>(engine::Engine::Current(), &app.render(), engine::Engine::Current().events());
    if (!gallery->Build()) {
        engine::Object::DestroyImmediate(root);
        return false;
    }
    root->SetActive(true);
    engine::Log::Info(std::string("demo popups: every popup, toast, the indicator and the coin counter in turn, in ") +
                      LocalManager::LanguageName(LocalManager::Instance()->curLanguage()));
    return true;
}

bool UIPopupGallery::Build() {
    // The game's start-up order for what the overlays need: texts, tables, then the view stack.
    LocalManager::Instance()->Init();
    m_Tables = std::make_unique<TableManager>();
    m_Tables->Init();
    m_App->tables = m_Tables.get();
    m_App->user().userInfo.SetCoin(12345);

    engine::Object* canvas = engine::Object::Create("GalleryCanvas", &gameObject());
    canvas->SetLayer(engine::Layers::NameToLayer("UI"));
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<AutoReferenceResolutionMatch>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    BuildSampleScreen(*canvas);
    engine::Object* common = engine::LoadObjectFile("Layouts/UICommon", canvas);
    if (!common) return false;
    common->SetLayerRecursively(engine::Layers::NameToLayer("UI"));
    m_Common = common;
    UIViewManager* views = common->GetComponent<UIViewManager>();
    views->m_Canvas = engine::Ref<engine::Canvas>(canvas->GetComponent<engine::Canvas>());
    m_Context->app = m_App.get();
    m_Context->views = views;
    m_Context->ads = Advertising::Instance();   // the offers in the gallery meet an ad network that has not started
    m_Context->sound = &AppSound::Shared();
    m_Context->tables = m_Tables.get();
    views->SetContext(m_Context.get());
    canvas->AddComponent<UIChangeFontChildAll>();
    return true;
}

// Stretches a plain backdrop over the canvas and places six tiles from its centre. The middle four
// form a grid: at x -230 and 230 with width 420 they span -440 to -20 and 20 to 440, leaving a gap
// of 40; rows at 350 and 0 with height 300 leave 50.
void UIPopupGallery::BuildSampleScreen(engine::Object& canvas) {
    engine::Object* screen = engine::Object::Create("SampleScreen", &canvas);
    screen->AddComponent<engine::RectTransform>()->Stretch();
    screen->AddComponent<engine::Image>()->color = {0.55f, 0.78f, 0.93f, 1.0f};
    Tile(*screen, "Title", {0, 700}, {900, 200}, {0.17f, 0.23f, 0.40f, 1.0f}, 1513);
    Tile(*screen, "Cards", {-230, 350}, {420, 300}, {0.95f, 0.45f, 0.35f, 1.0f}, 1517);
    Tile(*screen, "Music", {230, 350}, {420, 300}, {0.35f, 0.70f, 0.45f, 1.0f}, 1514);
    Tile(*screen, "Lands", {-230, 0}, {420, 300}, {0.55f, 0.40f, 0.80f, 1.0f}, 1518);
    Tile(*screen, "FreeCoins", {230, 0}, {420, 300}, {0.98f, 0.70f, 0.20f, 1.0f}, 1544);
    Tile(*screen, "Play", {0, -400}, {700, 220}, {1.0f, 0.54f, 0.24f, 1.0f}, 1535);
}

// Ends quietly when the overlays are gone or have no view manager. CoRun fetches the same manager
// without a test of its own, so it must be started only after this check.
void UIPopupGallery::Start() {
    if (!m_Common || !m_Common->GetComponent<UIViewManager>()) return;
    UIViewManager* views = m_Common->GetComponent<UIViewManager>();
    views->Init();
    if (views->topCoin) {
        views->topCoin->Init(m_App->user().userInfo.coin());
        views->topCoin->SetLerp(1.0f);
    }
    StartRoutine(CoRun());
}

void UIPopupGallery::Step(const std::string& name) {
    m_Step = name;
    engine::Log::Info("demo popups: " + name);
}

engine::Routine UIPopupGallery::CoRun() {
    UIViewManager* views = m_Common->GetComponent<UIViewManager>();
    for (;;) {
        co_await engine::Wait(0.5f);
        Step("UIBasicPopup");
        views->ShowBasicPopup([] {}, [] {}, UtilLocal::Get(1028), UtilLocal::Get(1029, {300}));
        co_await engine::Wait(3.0f);
        views->RemoveView(views->GetFrontView());

        co_await engine::Wait(0.5f);
        Step("UIBasicOneButtonPopup");
        views->ShowBasicOneButtonPopup([] {}, UtilLocal::Get(1048, {5}), UtilLocal::Get(1049));
        co_await engine::Wait(3.0f);
        views->RemoveView(views->GetFrontView());

        co_await engine::Wait(0.5f);
        Step("UIAdCoinPopup");
        views->ShowAdCoinPopup();
        co_await engine::Wait(3.0f);
        views->RemoveView(views->GetFrontView());

        co_await engine::Wait(0.5f);
        Step("UIAttendanceReceivePopup");
        if (auto* popup = views->PushView<UIAttendanceReceivePopup>()) popup->Create([] {}, 100);
        co_await engine::Wait(3.0f);
        views->RemoveView(views->GetFrontView());

        co_await engine::Wait(0.5f);
        Step("UIAttendanceNextPopup");
        if (auto* popup = views->PushView<UIAttendanceNextPopup>()) popup->Create([] {}, 1500);
        co_await engine::Wait(3.0f);
        views->RemoveView(views->GetFrontView());

        co_await engine::Wait(0.5f);
        Step("UIBasicToast");
        views->ShowBasicToast(UtilLocal::Get(2031, {UtilLocal::Get(1008) + " 100"}));
        co_await engine::Wait(1.5f);
        Step("UITopToast");
        views->ShowTopToast(UtilLocal::Get(1050));
        co_await engine::Wait(2.0f);

        Step("UIIndicator");
        views->ShowIndicator();
        co_await engine::Wait(2.5f);
        views->HideIndicator();
        co_await engine::Wait(0.5f);

        Step("UITopCoin");
        m_App->user().userInfo.AddCoin(1500);
        if (views->topCoin) views->topCoin->MoveCoin(15, glm::vec3(views->Canvas()->rectTransform().rect().width * 0.5f * views->Canvas()->scaleFactor(),
                                                                     views->Canvas()->rectTransform().rect().height * 0.4f * views->Canvas()->scaleFactor(), 0.0f));
        co_await engine::Wait(4.0f);

        Step("UIScriptToast");
        UIScriptToast* story = nullptr;
        if (engine::Object* o = m_Common->FindChild("UIScriptToast")) story = o->GetComponent<UIScriptToast>();
        if (story) story->Show(UtilLocal::Get(4004));
        co_await engine::Wait(3.0f);
        if (story) story->Hide();
        co_await engine::Wait(1.5f);
    }
}
