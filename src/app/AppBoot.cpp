#include "src/app/AppBoot.h"

#include <filesystem>
#include <memory>
#include <set>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "src/app/AppManager.h"
#include "src/app/EditPuzzleManager.h"
#include "src/app/LoadSceneController.h"
#include "src/data/TableManager.h"
#include "src/local/UILocalText.h"
#include "src/mypictures/UIMyPictures.h"
#include "src/ui/UIView.h"
#include "src/ui/UIViewManager.h"

namespace {

// Holds the UI system for the run (its hooks go with it).
class AppUiHost : public engine::Component {
    SHARDLANDS_COMPONENT(AppUiHost)
public:
    AppUiHost() = default;
    AppUiHost(const AppUiHost& other) : engine::Component(other) {}
    std::unique_ptr<engine::UISystem> ui;
};

engine::Object* Survivor(const std::string& name) {
    engine::Object* o = engine::Object::Create(name);
    engine::Engine::Current().scenes().MarkSurvivor(*o);
    return o;
}

// Every layout file whose name starts with "UI" among the resource roots, by resource path, sorted.
std::set<std::string> ViewLayouts() {
    std::set<std::string> out;
    for (const auto& root : engine::Resources::Main().Roots()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / "Layouts", ec)) {
            const auto file = entry.path();
            if (file.extension() != ".json" || file.stem().string().rfind("UI", 0) != 0) continue;
            out.insert("Layouts/" + file.stem().string());
        }
    }
    return out;
}

engine::Object* BuildUi() {
    const int uiLayer = engine::Layers::NameToLayer("UI");
    engine::Object* ui = Survivor("UIRoot");
    ui->SetLayer(uiLayer);
    ui->AddComponent<engine::RectTransform>();
    ui->AddComponent<engine::Canvas>();
    auto* scaler = ui->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080.0f, 1920.0f};
    ui->AddComponent<engine::GraphicRaycaster>();

    // A layout whose root carries the view manager (with its overlays) serves as the manager.
    UIViewManager* manager = nullptr;
    std::vector<engine::Object*> loaded;
    for (const std::string& path : ViewLayouts()) {
        if (path == "Layouts/UIIntro") continue;
        engine::Object* root = engine::LoadObjectFile(path, ui);
        if (!root) continue;
        if (auto* m = root->GetComponent<UIViewManager>()) manager = m;
        else if (root->GetComponentsInChildren<UIView>(true).empty()) {
            engine::Object::DestroyImmediate(root);   // a part of another layout, not a view
            continue;
        }
        loaded.push_back(root);
    }
    if (!manager) manager = ui->AddComponent<UIViewManager>();
    manager->m_Canvas = engine::Ref<engine::Canvas>(ui->GetComponent<engine::Canvas>());
    for (engine::Object* root : loaded) {
        for (UIView* view : root->GetComponentsInChildren<UIView>(true)) {
            manager->RegisterView(view);
            view->gameObject().SetActive(false);
        }
    }
    // Screens first, popups above them: the lobby and the loading view lowest, the loading view
    // over the lobby, popups last (their layouts are later in name order: UIBasic..., UIAd...).
    for (const char* low : {"UILobbyZoom", "UILobby"})
        for (engine::Object* root : loaded)
            if (root->name() == low) root->transform().SetAsFirstSibling();
    return ui;
}

}  // namespace

void AppBoot::MapDisplayModels(const TableManager& tables) {
    auto& res = engine::Resources::Main();
    for (const auto& s : tables.GetStages())
        if (auto file = res.Find("Model2D/" + s->resource, {".gltf"})) res.Map("UIOnly/" + s->resource, *file);
}

bool AppBoot::Build(engine::Application& app, Start start) {
    app.render();
    // A picture dropped on the window goes to the player's own pictures.
    app.SetFileDropHandler([](const std::filesystem::path& file) { UIMyPictures::OnFileDropped(file); });
    const int uiLayer = engine::Layers::NameToLayer("UI"), modelLayer = engine::Layers::NameToLayer("UIModel");

    engine::Object* host = Survivor("App");
    auto* uiHost = host->AddComponent<AppUiHost>();
    uiHost->ui = std::make_unique<engine::UISystem>(engine::Engine::Current(), &app.render(), engine::Engine::Current().events());

    // The camera and its two poses: the land overview and the close-up.
    engine::Object* poseOriginal = engine::Object::Create("CameraOriginal", host);
    poseOriginal->transform().SetPosition({0.0f, 17.0f, -30.0f});
    poseOriginal->transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    engine::Object* poseZoom = engine::Object::Create("CameraZoomIn", host);
    poseZoom->transform().SetPosition({0.0f, 9.0f, -17.5f});
    poseZoom->transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
    engine::Object* cameraObject = Survivor("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition(poseOriginal->transform().position());
    cameraObject->transform().SetEulerAngles(poseOriginal->transform().eulerAngles());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 42.0f;
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.62f, 0.82f, 0.95f, 1.0f};
    camera->cullingMask = ~(engine::Layers::Mask(uiLayer) | engine::Layers::Mask(modelLayer));

    // The sparkle that marks a new decoration, copied for each appearance.
    engine::Object* spawn = engine::Object::Create("SpawnDecoEffect", host);
    auto* sparkle = spawn->AddComponent<engine::ParticleSystem>();
    sparkle->duration = 1.5f;
    sparkle->startLifetime = {0.8f, 1.4f};
    sparkle->startSpeed = {3.0f, 7.0f};
    sparkle->startSize = {0.3f, 0.7f};
    sparkle->startColor = {{1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.75f, 0.9f, 1.0f}};
    sparkle->rateOverTime = 40.0f;
    sparkle->shape = engine::ParticleSystem::Shape::Sphere;
    sparkle->shapeRadius = 1.0f;
    sparkle->gravityModifier = 0.4f;
    spawn->SetActive(false);

    engine::Object* ui = BuildUi();
    engine::Object* intro = nullptr;
    if (start == Start::Normal) {
        intro = engine::LoadObjectFile("Layouts/UIIntro");
        if (intro) engine::Engine::Current().scenes().MarkSurvivor(*intro);
    }
    engine::Object* noTouch = engine::Object::Create("AttendanceNoTouch", ui);
    noTouch->SetLayer(uiLayer);
    noTouch->AddComponent<engine::RectTransform>()->Stretch();
    noTouch->AddComponent<engine::Image>()->color = {0, 0, 0, 0.001f};
    noTouch->SetActive(false);

    // The controller last: its creation runs the start-up order over everything above.
    engine::Object::SuspendLifecycle(true);
    engine::Object* appObject = Survivor("AppManager");
    auto* manager = appObject->AddComponent<AppManager>();
    manager->cameraOriginal = engine::Ref<engine::Object>(poseOriginal);
    manager->cameraZoomIn = engine::Ref<engine::Object>(poseZoom);
    manager->spawnDecoEffectPrefab = engine::Ref<engine::Object>(spawn);
    manager->intro = engine::Ref<engine::Object>(intro);
    manager->attendanceNoTouch = engine::Ref<engine::Object>(noTouch);
    manager->loadSceneController = engine::Ref<LoadSceneController>(appObject->AddComponent<LoadSceneController>());
    if (start == Start::EditPuzzle) appObject->AddComponent<EditPuzzleManager>();
    engine::Object::SuspendLifecycle(false);
    appObject->Wake();
    MapDisplayModels(manager->tables());
    // The layouts were built before the localisation table was loaded: write their texts now.
    for (UILocalText* text : ui->GetComponentsInChildren<UILocalText>(true)) text->WriteText();
    return true;
}
