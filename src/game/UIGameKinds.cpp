// The play screen's part for the kinds of stage (UIGame.h): what each kind adds to a picture when
// it is placed, the line that teaches a kind the first time it comes up, the completion test over
// the bodies of a picture cut in two, and the lit backdrop behind silhouettes. A classic stage
// goes through here unchanged: one body, the model, tested exactly as before.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "src/data/TableManager.h"
#include "src/game/Model2DController.h"
#include "src/game/PuzzleBodies.h"
#include "src/game/PuzzleDrift.h"
#include "src/game/PuzzleSilhouette.h"
#include "src/game/UIGame.h"
#include "src/game/UITutorialGame.h"
#include "src/game/UtilArcBall.h"
#include "src/local/UtilLocal.h"
#include "src/user/User.h"

namespace {
constexpr int kSilhouetteHint = 1060;
constexpr int kTwoAtOnceHint = 1061;
constexpr int kDriftHint = 1062;
constexpr float kHintLeastSeconds = 2.5f;   // the teaching line stays at least this long once play starts
constexpr float kHintMostSeconds = 7.0f;    // and goes by itself after this

// Behind the pieces, in the puzzle camera's view but beyond the deepest piece of a turned body.
constexpr float kBackdropDepth = -6.0f;
constexpr float kBackdropHalf = 12.0f;      // wider than any screen's view
constexpr float kGlowRadius = 3.1f;
constexpr int kGlowSegments = 48;
// A warm dawn behind the shapes: pale at the top, peach below, and a bright glow round the picture.
constexpr glm::vec4 kSkyTop{0.99f, 0.94f, 0.82f, 1.0f};
constexpr glm::vec4 kSkyBottom{0.98f, 0.76f, 0.60f, 1.0f};
constexpr glm::vec4 kGlowCentre{1.0f, 0.99f, 0.93f, 1.0f};
constexpr glm::vec4 kGlowRim{0.99f, 0.90f, 0.76f, 1.0f};

// The backdrop's mesh: a quad with the sky's gradient and, a hair in front, a round glow whose
// centre is brightest.
std::shared_ptr<engine::Mesh> BackdropMesh() {
    std::vector<glm::vec3> v;
    std::vector<glm::vec4> c;
    std::vector<std::uint32_t> idx;
    const float h = kBackdropHalf;
    v = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    c = {kSkyBottom, kSkyBottom, kSkyTop, kSkyTop};
    idx = {0, 1, 2, 0, 2, 3};
    const auto centre = static_cast<std::uint32_t>(v.size());
    v.emplace_back(0.0f, 0.0f, 0.01f);
    c.push_back(kGlowCentre);
    for (int i = 0; i < kGlowSegments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kGlowSegments);
        v.emplace_back(kGlowRadius * std::cos(a), kGlowRadius * std::sin(a), 0.01f);
        // The rim melts into the sky at its height.
        const float up = 0.5f + 0.5f * std::sin(a) * kGlowRadius / h;
        c.push_back(glm::mix(kGlowRim, glm::mix(kSkyBottom, kSkyTop, up), 0.5f));
    }
    for (int i = 0; i < kGlowSegments; ++i) {
        const auto a = centre + 1 + static_cast<std::uint32_t>(i);
        const auto b = centre + 1 + static_cast<std::uint32_t>((i + 1) % kGlowSegments);
        idx.insert(idx.end(), {centre, a, b});
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("SilhouetteBackdrop");
    mesh->SetVertices(std::move(v));
    mesh->SetColors(std::move(c));
    mesh->SetIndices(std::move(idx));
    return mesh;
}
}  // namespace

int UIGame::KindHintKey(StageKind kind) {
    switch (kind) {
        case StageKind::Silhouette: return kSilhouetteHint;
        case StageKind::TwoAtOnce: return kTwoAtOnceHint;
        case StageKind::Drift: return kDriftHint;
        case StageKind::Classic:
        case StageKind::SilhouetteTwoAtOnce:
        case StageKind::SilhouetteDrift:
        case StageKind::TwoAtOnceDrift: return 0;   // rules the player has met on their own
    }
    return 0;
}

void UIGame::PrepareKind() {
    engine::Object* model = m_Model.get();
    if (!m_Stage || !model || IsTutorialProgress()) return;
    m_Kind = m_Stage->kind;
    const StageKindRules rules = StageKindRules::Of(m_Kind);
    engine::Random& random = engine::Random::Main();
    if (rules.twoAtOnce) {
        // The second half turns its own way: well away from the first about both axes, with
        // the same roll so that the halves settle alike.
        const glm::vec3 first = model->transform().localEulerAngles();
        const float pitch = random.Range(35.0f, 110.0f) * (random.Range(0, 2) == 0 ? -1.0f : 1.0f);
        const float yaw = random.Range(60.0f, 150.0f) * (random.Range(0, 2) == 0 ? -1.0f : 1.0f);
        PuzzleBodies* split = PuzzleBodies::Split(*model, {first.x + pitch, first.y + yaw, first.z});
        if (UtilArcBall* ball = m_ArcBall.get()) {
            const engine::Ref<PuzzleBodies> bodies(split);
            const engine::Ref<engine::Camera> camera(viewCamera.get());
            ball->pickBody = [bodies, camera](glm::vec2 point) -> engine::Object* {
                PuzzleBodies* b = bodies.get();
                engine::Camera* c = camera.get();
                return b && c ? b->Pick(point, *c) : nullptr;
            };
        }
    }
    if (rules.drift) {
        auto* drift = model->AddComponent<PuzzleDrift>();
        drift->axis = PuzzleDrift::AxisAt(random.Range(0.0f, 360.0f));
        drift->SetEnabled(false);
    }
    if (rules.silhouette) {
        model->AddComponent<PuzzleSilhouette>()->Refresh();
        SetBackdropAlpha(0.0f);
    }
}

bool UIGame::KindTaught(StageKind kind) const {
    for (const auto& entry : user().playStage.stages()) {
        if (entry.value.star() <= 0) continue;
        if (auto stage = Tables().GetStage(entry.key); stage && stage->kind == kind) return true;
    }
    return false;
}

void UIGame::StartKind() {
    engine::Object* model = m_Model.get();
    if (!model) return;
    if (auto* drift = model->GetComponent<PuzzleDrift>()) drift->SetEnabled(true);
    const int key = KindHintKey(m_Kind);
    if (key == 0 || KindTaught(m_Kind)) return;
    if (UITutorialGame* tutorial = tutorialGame.get()) {
        tutorial->ShowMessage(UtilLocal::Get(key));
        m_KindHintShown = true;
    }
}

void UIGame::UpdateKind(bool dragging) {
    if (!m_KindHintShown) return;
    // The line goes once the player has had time to read it and turns the picture, or by itself.
    if ((dragging && m_PlayTime >= kHintLeastSeconds) || m_PlayTime >= kHintMostSeconds) {
        if (UITutorialGame* tutorial = tutorialGame.get()) tutorial->HideMessage();
        m_KindHintShown = false;
    }
}

bool UIGame::BodiesLined(bool dragging) {
    engine::Object* model = m_Model.get();
    if (!model) return false;
    auto* split = model->GetComponent<PuzzleBodies>();
    if (!split) {
        const glm::vec3 e = model->transform().localEulerAngles();
        return PassesCompletion(e.x, e.y);
    }
    UtilArcBall* ball = m_ArcBall.get();
    engine::Object* held = ball ? ball->body() : nullptr;
    if (dragging && held && !split->IsLocked(*held) && PuzzleBodies::IsLined(*held)) {
        // This half is in place: it snaps in and the other half takes the drags from now on.
        split->Lock(*held);
        if (ball) ball->DropBody();
        if (!split->AllLocked()) PlaySound("se_star");
    }
    for (engine::Object* body : PuzzleBodies::Of(*model))
        if (!split->IsLocked(*body) && !PuzzleBodies::IsLined(*body)) return false;
    return true;
}

engine::Object* UIGame::HintBody() const {
    engine::Object* model = m_Model.get();
    if (!model) return nullptr;
    const auto* split = model->GetComponent<PuzzleBodies>();
    if (!split) return model;
    if (UtilArcBall* ball = m_ArcBall.get())
        if (engine::Object* held = ball->body(); held && !split->IsLocked(*held)) return held;
    for (engine::Object* body : PuzzleBodies::Of(*model))
        if (!split->IsLocked(*body)) return body;
    return PuzzleBodies::Of(*model).front();
}

void UIGame::CompleteKind() {
    engine::Object* model = m_Model.get();
    if (!model) return;
    if (auto* drift = model->GetComponent<PuzzleDrift>()) drift->SetEnabled(false);
    if (auto* silhouette = model->GetComponent<PuzzleSilhouette>()) silhouette->Reveal();
    if (m_KindHintShown)
        if (UITutorialGame* tutorial = tutorialGame.get()) tutorial->HideMessage();
    m_KindHintShown = false;
}

void UIGame::SetBackdropAlpha(float alpha) {
    engine::Object* backdrop = m_Backdrop.get();
    if (!backdrop) {
        engine::Camera* camera = viewCamera.get();
        if (alpha <= 0.0f || !camera) return;
        // Beside the camera on the puzzle's stage, so that it never turns with the picture.
        backdrop = engine::Object::Create("SilhouetteBackdrop", camera->gameObject().parent());
        if (engine::Object* root = modelRoot.get()) backdrop->transform().SetPosition(root->transform().position());
        backdrop->transform().Translate({0.0f, 0.0f, kBackdropDepth}, engine::Space::World);
        backdrop->SetLayer(engine::Layers::NameToLayer("UI"));
        backdrop->AddComponent<engine::MeshFilter>()->SetSharedMesh(BackdropMesh());
        backdrop->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Velomar/UnlitVertexColor"));
        m_Backdrop = backdrop;
    }
    backdrop->SetActive(alpha > 0.0f);
    if (auto* r = backdrop->GetComponent<engine::MeshRenderer>())
        if (const auto& m = r->sharedMaterial()) m->SetColorTint({1.0f, 1.0f, 1.0f, std::clamp(alpha, 0.0f, 1.0f)});
}
