#include "src/lobby/LandController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "src/local/AppSound.h"
#include "src/game/UtilDetectTouchMovement.h"
#include "src/lobby/DecoWalkController.h"
#include "src/lobby/PrinceController.h"
#include "src/lobby/SceneChangeBirdController.h"
#include "src/lobby/StoryArrival.h"
#include "src/lobby/UtilTotalBounds.h"

SHARDLANDS_REGISTER_COMPONENT(LandController)

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}

void LandController::LoadFields(const engine::SceneReader& reader) {
    reader.ComponentRef("princeController", princeController);
    reader.ComponentRef("sceneChangeBirdController", sceneChangeBirdController);
    reader.ObjectRef("ground", ground);
    // The decorations are the children of one holder object, in order.
    reader.ObjectRef("decoRoot", [this](engine::Object* root) {
        // Emptied first, so a null root leaves no decorations and a repeated call does not list
        // the children twice.
        gameDecos.clear();
        if (!root) return;
        for (auto& child : root->children()) gameDecos.emplace_back(child.get());
    });
    skyColor = reader.Vec4("skyColor", skyColor);
    m_CameraRotDamping = reader.Float("cameraRotDamping", m_CameraRotDamping);
    m_CameraRotSpeed = reader.Float("cameraRotSpeed", m_CameraRotSpeed);
    m_CameraZoomDamping = reader.Float("cameraZoomDamping", m_CameraZoomDamping);
}

void LandController::SetIsInput(bool on) {
    m_IsInput = on;
    if (on) m_CameraZoomDistance = 0.0f;
}

engine::Object* LandController::FindDeco(const std::string& decoName) const {
    for (auto& d : gameDecos)
        if (engine::Object* o = d.get(); o && o->name() == decoName) return o;
    return nullptr;
}

std::vector<engine::Object*> LandController::AllArrivals() const {
    std::vector<engine::Object*> out;
    if (engine::Object* g = ground.get())
        for (StoryArrival* a : g->GetComponentsInChildren<StoryArrival>(true)) out.push_back(&a->gameObject());
    return out;
}

std::vector<engine::Object*> LandController::FindArrivals(const std::string& stageName) const {
    std::vector<engine::Object*> out;
    for (engine::Object* o : AllArrivals())
        if (o->GetComponent<StoryArrival>()->stage == stageName) out.push_back(o);
    return out;
}

std::vector<LandController::KeepOut> LandController::KeepOutAreas() const {
    std::vector<KeepOut> out;
    engine::Object* g = ground.get();
    if (!g) return out;
    const float floor = g->transform().position().y;
    // The box on the ground of everything drawn under `o`, if it stands there.
    auto standing = [&](engine::Object& o) {
        bool any = false;
        engine::Bounds box;
        for (auto* r : o.GetComponentsInChildren<engine::MeshRenderer>(false)) {
            if (!r->enabled() || !r->mesh()) continue;
            const engine::Bounds b = r->bounds();
            if (!any) box = b;
            else box.Encapsulate(b);
            any = true;
        }
        if (!any || box.max().y < floor + 0.15f || box.min().y > floor + 0.6f) return;
        out.push_back({glm::vec2(box.min().x, box.min().z) - kKeepOutMargin, glm::vec2(box.max().x, box.max().z) + kKeepOutMargin});
    };
    const engine::Object* decoRoot = nullptr;
    for (auto& d : gameDecos)
        if (engine::Object* o = d.get()) {
            decoRoot = o->parent();
            if (o->activeInHierarchy()) standing(*o);
        }
    for (auto& child : g->children()) {
        engine::Object& o = *child;
        if (&o == decoRoot || !o.activeInHierarchy() || o.name() == "Base") continue;
        if (!o.GetComponentsInChildren<DecoWalkController>(true).empty()) continue;
        standing(o);
    }
    return out;
}

void LandController::ShowDeco(const std::string& decoName) {
    if (engine::Object* o = FindDeco(decoName)) o->SetActive(true);
    for (engine::Object* o : FindArrivals(decoName)) o->SetActive(true);
}

void LandController::ShowDecoByAnimation(const std::string& decoName) {
    engine::Object* o = FindDeco(decoName);
    std::vector<engine::Ref<engine::Object>> arrivals;
    for (engine::Object* a : FindArrivals(decoName)) arrivals.emplace_back(a);
    if (o || !arrivals.empty()) StartRoutine(CoShowDeco(engine::Ref<engine::Object>(o), std::move(arrivals)));
}

void LandController::HideDecoAll() {
    for (auto& d : gameDecos)
        if (engine::Object* o = d.get()) o->SetActive(false);
    for (engine::Object* o : AllArrivals()) o->SetActive(false);
}

void LandController::ShowBird() {
    SceneChangeBirdController* bird = sceneChangeBirdController.get();
    if (!bird) return;
    // The bird is switched on before its flight starts. Without a prince the flight is still
    // started, with a null target.
    bird->gameObject().SetActive(true);
    PrinceController* prince = princeController.get();
    bird->StartSpawn(prince ? &prince->gameObject() : nullptr);
}

void LandController::HideBird() {
    if (SceneChangeBirdController* bird = sceneChangeBirdController.get()) bird->gameObject().SetActive(false);
}

void LandController::ShowGround() {
    if (engine::Object* g = ground.get()) g->SetActive(true);
}

void LandController::HideGround() {
    if (engine::Object* g = ground.get()) g->SetActive(false);
}

void LandController::Start() {
    HideBird();
    if (PrinceController* prince = princeController.get())
        if (!prince->gameObject().GetComponent<UtilTotalBounds>()) prince->gameObject().AddComponent<UtilTotalBounds>();
    for (auto& d : gameDecos)
        if (engine::Object* o = d.get(); o && !o->GetComponent<UtilTotalBounds>()) o->AddComponent<UtilTotalBounds>();
}

engine::Routine LandController::CoShowDeco(engine::Ref<engine::Object> target, std::vector<engine::Ref<engine::Object>> arrivals) {
    // 1. The spawn effect, 6 units above the decoration (or above the first arrival).
    engine::Ref<engine::Object> effect;
    engine::Object* over = target.get();
    if (!over && !arrivals.empty()) over = arrivals.front().get();
    if (engine::Object* prefab = spawnDecoEffectPrefab.get()) {
        engine::Object* copy = engine::Object::Instantiate(*prefab);
        copy->SetActive(true);
        if (over) copy->transform().SetPosition(over->transform().position() + kUp * 6.0f);
        effect = engine::Ref<engine::Object>(copy);
    }
    co_await engine::Wait(1.2f);

    // 2. The decoration and what comes with it pop up to their own size; the effect stops
    // emitting and plays out.
    std::vector<engine::Ref<engine::Object>> popping = arrivals;
    if (target) popping.insert(popping.begin(), target);
    if (!popping.empty()) AppSound::Shared().PlayOneShot("se_appear", 1.0f);
    for (auto& ref : popping)
        if (engine::Object* t = ref.get()) {
            const glm::vec3 scale = t->transform().localScale();
            t->SetActive(true);
            engine::DOScale(t->transform(), scale, 1.1f).From(glm::vec3(0.1f)).SetEase(engine::Ease::OutBack);
        }
    if (engine::Object* e = effect.get())
        for (auto* ps : e->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stop(false);
    co_await engine::Wait(2.0f);

    // 3. The effect goes.
    if (engine::Object* e = effect.get()) {
        e->SetActive(false);
        engine::Object::Destroy(e);
    }
    co_await engine::NextFrame();
}

void LandController::TurnGround(float degrees) {
    if (engine::Object* g = ground.get()) g->transform().Rotate(kUp, degrees, engine::Space::World);
}

void LandController::UpdateGroundAnim(float dt) {
    engine::Object* g = ground.get();
    if (!g) return;
    // The yaw as a whole number of degrees in -179..180, read before this frame's turn.
    int a = static_cast<int>(g->transform().eulerAngles().y) % 360;
    // Angles past the half turn become negative so that they compare with the sway's limits: 350
    // becomes -10, which lies beyond the left end.
    if (a > 180) a -= 360;
    // The direction flips only at the end it is heading for, so ground left far outside the range
    // by a drag finds its own way back: at 90 degrees a forward sway flips at once and then runs
    // down to -8. At 2 degrees a second a full sweep of 16 degrees takes 8 seconds.
    if (m_LoopAnimForward) {
        g->transform().Rotate(kUp, 2.0f * dt, engine::Space::Self);
        if (a >= LoopAnimMax) m_LoopAnimForward = false;
    } else {
        g->transform().Rotate(kUp, -2.0f * dt, engine::Space::Self);
        if (a <= LoopAnimMin) m_LoopAnimForward = true;
    }
}

void LandController::Update() {
    auto& eng = engine::Engine::Current();
    const float dt = eng.time().deltaTime;
    if (!m_IsInput) {
        UpdateGroundAnim(dt);
        return;
    }
    const engine::Input& input = eng.input();

    // Pinch: fingers apart move the camera in along its view, within [-63, 28].
    UtilDetectTouchMovement::Calculate(input);
    if (UtilDetectTouchMovement::pinchDistanceDelta != 0.0f) m_CameraZoomDistance += 0.6f * UtilDetectTouchMovement::pinchDistanceDelta;
    if (m_CameraZoomDistance >= 28.0f) m_CameraZoomDistance = 28.0f;
    else if (m_CameraZoomDistance <= -63.0f) m_CameraZoomDistance = -63.0f;

    // The zoom offset is measured from the close-up pose and not from the camera's present place,
    // so it does not add up from frame to frame.
    if (input.touchCount() >= 2) {
        engine::Camera* cam = engine::Camera::main();
        engine::Object* pose = cameraZoomIn.get();
        if (cam && pose) {
            auto& ct = cam->transform();
            const glm::vec3 target = pose->transform().position() + ct.forward() * m_CameraZoomDistance;
            // The share of the remaining way covered in this frame: at 60 frames a second and a
            // damping of 20 it is a third. The clamp keeps a long frame from carrying the camera
            // past its target.
            const float k = std::clamp(dt * m_CameraZoomDamping, 0.0f, 1.0f);
            ct.SetPosition(ct.position() + (target - ct.position()) * k);
        }
        // Kept up to date during the pinch, so that when one finger lifts, the drag goes on from
        // here and the ground does not jump.
        m_CameraRotPrevPoint = input.pointerPosition();
        return;
    }

    // One finger turns the ground; after release it coasts and slows by the damping each frame.
    const glm::vec2 p = input.pointerPosition();
    if (input.GetPointerDown()) {
        m_CameraRotPrevPoint = p;
    } else if (input.GetPointer()) {
        // A finger held still gives zero here, which also wipes the coasting speed; the ground
        // then sways even under the finger.
        const glm::vec2 v = (p - m_CameraRotPrevPoint) * m_CameraRotSpeed;
        TurnGround(v.x * dt * -0.3f);
        m_CameraRotVelocity = v;
        m_CameraRotPrevPoint = p;
    }
    // This also runs while dragging, so a moving finger turns the ground twice in a frame. With a
    // speed of 3, a drag of 10 gives 30; at 60 frames a second that is -0.15 degrees above and
    // -0.25 here.
    if (m_CameraRotVelocity.x != 0.0f) {
        TurnGround(m_CameraRotVelocity.x * dt * -0.5f);
        // Multiplying alone would take very long to reach zero, and the sway below waits for
        // exactly zero, hence the cut-off. From 30, with a damping of 0.9, it takes about 98
        // frames to get there.
        m_CameraRotVelocity.x = std::fabs(m_CameraRotVelocity.x) > 0.001f ? m_CameraRotVelocity.x * m_CameraRotDamping : 0.0f;
    }
    if (m_CameraRotVelocity.x == 0.0f) UpdateGroundAnim(dt);
}
