#include "engine/ui/demo/UIDemo.h"


#include <cmath>

#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/Gpu.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModel.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Registered during static initialisation, so the mode can be found by its name.
const bool kRegistered = AppModes::Register("demo:ui", UIDemo::StartMode);
constexpr float kCardModelSize = 170.0f;  // pixels at the reference resolution
}  // namespace

UIDemo::UIDemo() = default;
// A copy shows nothing of its own: the renderer and hooks stay with the original.
UIDemo::UIDemo(const UIDemo& other) : Component(other) {}
UIDemo::~UIDemo() {
    // The order matters: the UI system removes its overlay from the renderer and the render hook
    // holds a raw pointer to it, so both must go before the renderer is destroyed.
    m_UiSystem.reset();
    if (m_RenderHook && Engine::HasCurrent()) Engine::Current().RemoveHook(m_RenderHook);
    m_Render.reset();
    // Switched off just when StartMode switched it on, so a GPU that was already available stays
    // available.
    if (m_OwnsGpu) Gpu::SetAvailable(false);
}

const std::vector<std::string>& UIDemo::CardPictures() {
    static const std::vector<std::string> pictures = {"Model2D/apple", "Model2D/penguin", "Model2D/rocket", "Model2D/mushroom",
                                                      "Model2D/turtle", "Model2D/house", "Model2D/pizza", "Model2D/whale"};
    return pictures;
}

// Builds a mesh centred on its origin with colours in its vertices, as the default UIModel
// material expects. Returns nullptr when the picture is missing or has no triangles, which callers
// must check.
std::shared_ptr<Mesh> UIDemo::PictureMesh(const std::string& path, float height) {
    auto picture = PictureModel::Load(path);
    if (!picture || picture->triangles.empty()) return nullptr;
    const glm::vec3 lo = picture->BoundsMin(), hi = picture->BoundsMax();
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Height limits the larger of the two sides. A picture 2 wide and 4 tall with a height of 170
    // is scaled by 42.5 to 85 by 170. The lower bound avoids dividing by zero for a picture with
    // no extent.
    const float scale = height / std::max(0.001f, std::max(hi.x - lo.x, hi.y - lo.y));
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colours;
    std::vector<std::uint32_t> indices;
    for (const PictureTriangle& t : picture->triangles)
        for (int k = 0; k < 3; ++k) {
            // The index is taken before the vertex is added, so the first triangle uses 0, 1, 2
            // and the next 3, 4, 5. Vertices are not shared between triangles, which lets
            // neighbours have different colours at the same point.
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back((t.positions[static_cast<size_t>(k)] - centre) * scale);
            colours.push_back(t.colors[static_cast<size_t>(k)]);
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(picture->name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colours));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

bool UIDemo::StartMode(Application& app, const std::vector<std::string>&) {
    Object* root = Object::Create("UIDemo");
    auto* demo = root->AddComponent<UIDemo>();
    if (!app.headless() && app.hasGlContext()) {
        if (!Gpu::available()) {
            Gpu::SetAvailable(true);
            demo->m_OwnsGpu = true;
        }
        demo->m_Render = std::make_unique<RenderSystem>();
        RenderSystem* render = demo->m_Render.get();
        demo->m_RenderHook = Engine::Current().AddHook(FramePhase::Render, [render] {
            auto& a = Application::Current();
            render->RenderFrame(a.width(), a.height());
        });
    }
    demo->m_UiSystem = std::make_unique<UISystem>(Engine::Current(), demo->m_Render.get(), Engine::Current().events());
    if (!demo->Build()) {
        Object::DestroyImmediate(root);
        return false;
    }
    Log::Info("demo ui: drag the list, tap the cards and the burst button");
    return true;
}

// Returns false when the layout, a needed object in it, the handler table or a handler's binding
// is missing. A missing backdrop picture, burst button or scroll rect is tolerated, and the code
// that uses them checks for null.
bool UIDemo::Build() {
    const int uiLayer = Layers::NameToLayer("UI"), modelLayer = Layers::NameToLayer("UIModel");
    // The camera and the picture turning behind the blur.
    Object* cameraObject = Object::Create("Main Camera", &gameObject());
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0.16f, 0.22f, 0.34f, 1.0f};
    // The camera leaves out both UI layers, because the canvas overlay draws those objects;
    // otherwise the card models would show up in the 3D scene too.
    camera->cullingMask = ~(Layers::Mask(uiLayer) | Layers::Mask(modelLayer));
    cameraObject->AddComponent<CameraBlur>()->blurAmount = 1.0f;

    Object* backdrop = Object::Create("Backdrop", &gameObject());
    backdrop->transform().SetPosition({0, 0.4f, 0});
    if (auto mesh = PictureMesh("Model2D/fox", 6.0f)) {
        backdrop->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        backdrop->AddComponent<MeshRenderer>()->SetSharedMaterial(UIModel::DefaultMaterial());
    } else {
        Log::Error("demo ui: the picture Model2D/fox is missing");
    }
    m_Backdrop = backdrop;

    // The layout.
    Object* ui = LoadObjectFile("Layouts/DemoUI");
    if (!ui) return false;
    m_Ui = ui;
    // Must come before BuildCards, which puts the card models on their own layer; done later, it
    // would overwrite that layer.
    ui->SetLayerRecursively(uiLayer);
    Object* content = ui->FindChild("ListFrame/List/Content");
    Object* cardTemplate = ui->FindChild("ListFrame/List/Content/CardTemplate");
    if (!content || !cardTemplate) {
        Log::Error("Layouts/DemoUI: the list needs ListFrame/List/Content/CardTemplate");
        return false;
    }
    BuildCards(*content, *cardTemplate);
    if (Object* list = ui->FindChild("ListFrame/List")) m_List = list->GetComponent<ScrollRect>();

    // The burst flies across the UI from the button.
    Object* burstObject = ui->FindChild("BurstButton");
    if (burstObject) {
        Object* fx = Object::Create("Burst", burstObject);
        // A zero size keeps the effect's rect at a single point.
        fx->AddComponent<RectTransform>()->sizeDelta = {0, 0};
        fx->SetLayer(uiLayer);
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->renderInCanvas = true;
        ps->looping = false;
        ps->playOnAwake = false;
        ps->duration = 1.0f;
        // Nothing is emitted over time; the particles come from the Emit call in OnBurstClick.
        ps->rateOverTime = 0.0f;
        ps->startLifetime = {1.2f, 1.8f};
        // Speeds and sizes are large numbers because UI world units are screen pixels.
        ps->startSpeed = {300.0f, 700.0f};
        ps->startSize = {18.0f, 34.0f};
        ps->shape = ParticleSystem::Shape::Circle;
        ps->gravityModifier = 40.0f;
        ps->startColor = {{1.0f, 0.75f, 0.2f, 1.0f}, {1.0f, 0.95f, 0.6f, 1.0f}};
        // The colour keys run over a particle's life, fading it from full to zero alpha.
        ps->colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
        m_Burst = ps;
    }
    m_Audio = gameObject().AddComponent<AudioSource>();
    m_Click = AudioClip::Load("Sound/se_click");

    auto* handlers = ui->GetComponent<HandlerTable>();
    if (!handlers) {
        Log::Error("Layouts/DemoUI: the root needs a HandlerTable");
        return false;
    }
    // The handlers must be bound before Resolve is called below, and a result that isn't empty
    // makes the start of the mode fail.
    handlers->Bind("OnBurstClick", [this] { OnBurstClick(); });
    handlers->Bind("OnScrollTopClick", [this] {
        if (m_List) m_List->SetVerticalNormalizedPosition(1.0f);
    });
    handlers->BindToggle("OnSpinToggle", [this](bool on) { m_Spin = on; });
    handlers->Bind("OnPanelShown", [] { Log::Info("demo ui: the panel is in"); });
    return handlers->Resolve().empty();
}

// Clones the template once per picture and gives the clone a label, a click listener and a model.
// A card whose model can't be made stays in the list without one, and the failure is logged.
void UIDemo::BuildCards(Object& content, Object& cardTemplate) {
    const int modelLayer = Layers::NameToLayer("UIModel");
    int n = 0;
    for (const std::string& path : CardPictures()) {
        Object* card = Object::Instantiate(cardTemplate, &content);
        card->SetName("Card" + std::to_string(n + 1));
        // Makes the clone show even if the template is kept inactive.
        card->SetActive(true);
        // "Model2D/apple" on the first card becomes "1  apple". A path with no slash would be
        // shown whole, because npos + 1 wraps to 0.
        if (auto* label = card->FindChild("Label"); label && label->GetComponent<Text>())
            label->GetComponent<Text>()->SetText(std::to_string(n + 1) + "  " + path.substr(path.find('/') + 1));
        // The listener captures n by value, so it keeps its own card's number while the loop
        // counts on.
        if (auto* button = card->GetComponent<Button>())
            button->onClick.AddListener([n] { Log::Info("demo ui: card " + std::to_string(n + 1)); });
        Object* holder = card->FindChild("Model");
        auto mesh = PictureMesh(path, kCardModelSize);
        if (holder && mesh) {
            Object* copy = Object::Create("Picture", holder);
            copy->SetLayer(modelLayer);
            copy->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            copy->AddComponent<MeshRenderer>()->SetSharedMaterial(UIModel::DefaultMaterial());
            // Holds just the copies that were made, so an index here can differ from the card
            // number when a model failed.
            m_CardModels.emplace_back(copy);
        } else {
            Log::Error("demo ui: no card model for " + path);
        }
        ++n;
    }
}

void UIDemo::OnBurstClick() {
    ++m_Clicks;
    Log::Info("demo ui: burst " + std::to_string(m_Clicks));
    // Null when the layout has no burst button; the click is still counted and the sound still
    // plays.
    if (ParticleSystem* p = m_Burst.get()) {
        p->Play();
        p->Emit(40);
    }
    if (m_Audio && m_Click) m_Audio->PlayOneShot(m_Click, 1.0f);
}

// Angles are computed from the clock rather than added up, so they don't drift. Switching the spin
// off freezes the models, and switching it on again makes them jump to where the swing has got to
// by then.
void UIDemo::Update() {
    if (!m_Spin) return;
    const float t = static_cast<float>(Engine::Current().time().time);
    if (Object* b = m_Backdrop.get()) b->transform().SetLocalEulerAngles({0, 25.0f * std::sin(t * 0.7f), 8.0f * std::sin(t * 0.4f)});
    int i = 0;
    // The index shifts each model's swing by one radian, so neighbours don't move in step: at time
    // 0 the first is at 0 degrees and the second at about 29.5.
    for (auto& ref : m_CardModels)
        if (Object* m = ref.get()) m->transform().SetLocalEulerAngles({0, 35.0f * std::sin(t * 1.3f + static_cast<float>(i++)), 0});
}

SHARDLANDS_REGISTER_COMPONENT(UIDemo)

}  // namespace engine
