/*
 * Runs a single picture as a playable puzzle, outside the game's own screens. Start builds a stage
 * object holding the camera, the model and this component, and with a window it also creates a
 * render system, driven by a frame hook. From then on LateUpdate writes the state to the window
 * title while the overlay draws it on screen; both read the model's local Euler angles and judge
 * them with PuzzleAngles. What Start acquires, OnDestroy gives back, with the callbacks removed
 * before the render system they use.
 */
#include "src/game/PuzzlePreview.h"


#include <cmath>
#include <cstdio>

#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Gpu.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Font.h"
#include "engine/scene/Object.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"
#include "src/game/PuzzleAngles.h"
#include "src/game/PuzzleCamera.h"
#include "src/game/UtilArcBall.h"

namespace {
// Initialising this constant is what registers the mode; its value is not used.
const bool kRegistered = engine::AppModes::Register("preview", PuzzlePreview::Start);

engine::Object* LoadPicture(const std::string& arg, engine::Object* parent) {
    std::error_code ec;
    const std::filesystem::path file(arg);
    // An existing file on disk comes first; the error code makes a failed check count as "no file"
    // instead of throwing. Otherwise a bare "fox" becomes "Model2D/fox", while a name with a slash
    // is taken as a full resource path.
    if (file.extension() == ".gltf" && std::filesystem::is_regular_file(file, ec)) return ModelLoader::LoadFile(file, parent);
    if (arg.find('/') == std::string::npos) return ModelLoader::Load(ModelLoader::kModel2D + arg, parent);
    return ModelLoader::Load(arg, parent);
}
}  // namespace

PuzzlePreview::PuzzlePreview() = default;
// A copy previews the same model but draws nothing of its own.
PuzzlePreview::PuzzlePreview(const PuzzlePreview& other) : Component(other), m_Model(other.m_Model) {}
PuzzlePreview::~PuzzlePreview() {
    // The scene may be torn down without OnDestroy (the engine going away at exit).
    m_TextTexture.reset();
    m_Render.reset();
    // OnDestroy clears m_OwnsGpu, so after it has run this does nothing.
    if (m_OwnsGpu) engine::Gpu::SetAvailable(false);
}

bool PuzzlePreview::Start(engine::Application& app, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        engine::Log::Error("preview takes one picture: Model2D/NAME or a .gltf file");
        return false;
    }
    engine::Object* stage = engine::Object::Create("PuzzlePreview");
    engine::Camera* camera = PuzzleCamera::Create(stage);
    // Nothing here turns this parent, so the model's local angles are also its angles relative to
    // the stage.
    engine::Object* modelRoot = engine::Object::Create("ModelRoot", stage);
    engine::Object* model = LoadPicture(args[0], modelRoot);
    if (!model) {
        // The camera and the model root hang under the stage, so this one call removes everything
        // built so far.
        engine::Object::DestroyImmediate(stage);
        return false;
    }
    // As the play screen does at stage start: prepare with the random half turn, then play.
    model->GetComponent<Model2DController>()->SpawnInGame(camera, true);
    model->AddComponent<UtilArcBall>();

    auto* preview = stage->AddComponent<PuzzlePreview>();
    preview->m_Model = model;
    // Without a window m_Render stays null and the puzzle runs undrawn.
    if (!app.headless() && app.hasGlContext()) {
        // The shell makes the context current but does not announce it to the renderer yet.
        if (!engine::Gpu::available()) {
            engine::Gpu::SetAvailable(true);
            // Remembered so that the flag is lowered at the end only if it was raised here.
            preview->m_OwnsGpu = true;
        }
        preview->m_Render = std::make_unique<engine::RenderSystem>();
        engine::RenderSystem* render = preview->m_Render.get();
        // The hook holds a plain pointer to the render system, so it must be removed before
        // m_Render is reset.
        preview->m_RenderHook = engine::Engine::Current().AddHook(engine::FramePhase::Render, [render] {
            auto& a = engine::Application::Current();
            render->RenderFrame(a.width(), a.height());
        });
        preview->m_Overlay = render->AddOverlay([preview](engine::Canvas2D& canvas) { preview->DrawStatus(canvas); });
    }
    engine::Log::Info("preview: " + model->name() + ", " +
                      std::to_string(model->GetComponent<Model2DController>()->triangleControllers().size()) +
                      " pieces; drag to turn it");
    return true;
}

std::string PuzzlePreview::StatusText(const std::string& name, float x, float y) {
    char buf[160];
    // A very long name is cut to fit the buffer, which loses the angles at the end rather than
    // overrunning. The angles appear as read, so a small negative pitch shows as, say, 358.0. The
    // roll is passed as 0 because the test ignores it.
    std::snprintf(buf, sizeof buf, "%s   x %.1f   y %.1f%s", name.c_str(), static_cast<double>(x), static_cast<double>(y),
                  PuzzleAngles::IsSolved({x, y, 0.0f}) ? "   solved" : "");
    return buf;
}

void PuzzlePreview::LateUpdate() {
    engine::Object* model = m_Model.get();
    if (!model || !m_Render) return;
    const glm::vec3 e = model->transform().localEulerAngles();
    std::string title = "Shardlands preview: " + StatusText(model->name(), e.x, e.y);
    // The text carries one decimal, so turns too small to show do not touch the window title.
    if (title != m_Title && engine::Application::HasCurrent()) {
        m_Title = title;
        engine::Application::Current().SetTitle(m_Title);
    }
}

void PuzzlePreview::DrawStatus(engine::Canvas2D& canvas) {
    engine::Object* model = m_Model.get();
    if (!model) return;
    const glm::vec3 e = model->transform().localEulerAngles();
    const bool solved = PuzzleAngles::IsSolved(e);
    const float w = static_cast<float>(canvas.screenWidth());
    const float h = static_cast<float>(canvas.screenHeight());
    // At a height of 1000 the strip is 20 pixels, and each axis bar below takes 10 of them.
    const float strip = std::round(h * 0.02f);
    canvas.DrawRect({0.0f, h - strip, w, strip}, solved ? glm::vec4(0.20f, 0.70f, 0.30f, 1.0f) : glm::vec4(0.30f, 0.32f, 0.36f, 1.0f));
    // How far each axis is off: a full bar is 180 degrees.
    const float half = strip * 0.5f;
    // Signed makes the bar show the shorter way round: 350 becomes -10 and fills 10 / 180, about
    // 6% of the width. The raw angle would run far past the edge.
    const float xOff = std::abs(PuzzleAngles::Signed(e.x)) / 180.0f;
    const float yOff = std::abs(PuzzleAngles::Signed(e.y)) / 180.0f;
    canvas.DrawRect({0.0f, h - half, w * xOff, half}, glm::vec4(0.95f, 0.55f, 0.20f, 1.0f));
    canvas.DrawRect({0.0f, h - strip, w * yOff, half}, glm::vec4(0.95f, 0.80f, 0.25f, 1.0f));

    // The same line as the window title, under the strip (rendered again only when it changes).
    if (!m_Font) m_Font = engine::Font::Load("Fonts/NotoSans-Regular");
    // The bars above are drawn even without a font, and the load is tried again at the next draw.
    if (!m_Font) return;
    const std::string text = StatusText(model->name(), e.x, e.y);
    // The text also contains "solved", so a change of colour always comes with a change of text
    // and needs no check of its own. A missing texture is rendered again even for the same text.
    if (text != m_Text || !m_TextTexture) {
        engine::TextSettings settings;
        settings.font = m_Font;
        settings.fontSize = static_cast<int>(std::round(h * 0.022f));
        settings.horizontalOverflow = engine::HorizontalOverflow::Overflow;
        settings.color = solved ? glm::vec4(0.10f, 0.50f, 0.20f, 1.0f) : glm::vec4(0.20f, 0.22f, 0.26f, 1.0f);
        m_TextTexture = engine::TextRenderer::RenderTexture(text, settings);
        m_Text = text;
    }
    if (!m_TextTexture) return;
    const float tw = static_cast<float>(m_TextTexture->width());
    const float th = static_cast<float>(m_TextTexture->height());
    // Drawn at the texture's own size and at whole pixels horizontally, so the letters are not
    // stretched.
    canvas.DrawImage({std::round((w - tw) * 0.5f), h - strip - th - std::round(h * 0.01f), tw, th}, m_TextTexture.get(),
                     {0.0f, 0.0f, 1.0f, 1.0f}, glm::vec4(1.0f));
}

void PuzzlePreview::OnDestroy() {
    // The engine may already be gone when the scene is destroyed, and then there is no hook left
    // to remove.
    if (m_RenderHook && engine::Engine::HasCurrent()) engine::Engine::Current().RemoveHook(m_RenderHook);
    if (m_Render && m_Overlay) m_Render->RemoveOverlay(m_Overlay);
    m_RenderHook = m_Overlay = 0;
    m_TextTexture.reset();
    // Released while the GPU is still marked available; the flag is lowered only afterwards.
    m_Render.reset();
    if (m_OwnsGpu) engine::Gpu::SetAvailable(false);  // the window's context goes after the scene
    m_OwnsGpu = false;
}
