/*
 * Loads a land into a temporary scene, brings it into its finished state, places a camera around
 * it and returns the drawn frame. Render gathers the ground's mesh vertices in world space and
 * passes them to Frame, which only moves the camera; the viewing direction is fixed beforehand.
 * The scene must stay loaded until the frame has been captured, and a guard object unloads it on
 * every way out.
 */
#include "src/lobby/LandPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/OffscreenFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "src/lobby/LandController.h"
#include "src/lobby/SceneChangeBirdController.h"

namespace LandPicture {

namespace {
constexpr float kPitch = 42.0f;        // degrees down from the horizon
constexpr float kFieldOfView = 30.0f;  // a long lens: the land reads as a small diorama
constexpr float kMargin = 0.03f;       // of the picture, left free on every side

// Places the camera (looking along `forward`) so that the points fill the picture up to the
// margin: the distance by halving, then the view shifted sideways and up until they are centred.
void Frame(engine::Camera& camera, const std::vector<glm::vec3>& points, const glm::vec3& forward) {
    // Needs a forward that is not vertical, or this cross product has no length to normalize.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    const glm::vec3 up = glm::cross(forward, right);
    glm::vec3 centre{0.0f};
    for (const glm::vec3& p : points) centre += p;
    // Divides by the number of points, so the caller must not pass an empty list; Render returns
    // before that.
    centre /= static_cast<float>(points.size());
    float distance = 1000.0f;
    // Moves the camera to the current centre and distance as a side effect, then measures the
    // points' bounds in the picture. It gives false as soon as a point is not beyond the near
    // plane, where its projected position would mean nothing.
    auto extent = [&](glm::vec2& lo, glm::vec2& hi) {
        camera.transform().SetPosition(centre - forward * distance);
        lo = glm::vec2(1e9f), hi = glm::vec2(-1e9f);
        for (const glm::vec3& p : points) {
            const glm::vec3 v = camera.WorldToViewportPoint(p);
            if (v.z <= camera.nearClipPlane) return false;
            lo = glm::min(lo, glm::vec2(v)), hi = glm::max(hi, glm::vec2(v));
        }
        return true;
    };
    glm::vec2 lo, hi;
    // Shifting the view changes the perspective of near and far points, and with it the distance
    // that fits, so search and centring are repeated.
    for (int round = 0; round < 4; ++round) {
        float nearD = 1.0f, farD = 1000.0f;
        for (int step = 0; step < 40; ++step) {
            distance = 0.5f * (nearD + farD);
            // A distance that fits becomes the far end and one that does not the near end, so farD
            // closes in on the smallest distance that fits. If none does, it stays at 1000.
            const bool fits = extent(lo, hi) && lo.x >= kMargin && lo.y >= kMargin && hi.x <= 1 - kMargin && hi.y <= 1 - kMargin;
            (fits ? farD : nearD) = distance;
        }
        // The last distance tried may have been one that did not fit. Going back to farD and
        // measuring again makes lo and hi belong to the distance in use.
        distance = farD;
        if (!extent(lo, hi)) return;
        // Move the middle of what is seen to the middle of the picture, at the land's depth.
        const glm::vec2 off = (lo + hi) * 0.5f - glm::vec2(0.5f);
        const float halfHeight = distance * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        // Turns an offset in picture fractions into world units. With the land 50 away and a field
        // of view of 30 degrees, half the picture is about 13.4 high, so an offset of 0.1 upwards
        // moves the centre up by about 2.7.
        centre += right * (off.x * 2.0f * halfHeight * camera.aspect()) + up * (off.y * 2.0f * halfHeight);
    }
    camera.transform().SetPosition(centre - forward * distance);
}
}  // namespace

std::string ResourcePath(const std::string& landResource) { return "UI/Lands/" + landResource; }

std::optional<engine::CapturedFrame> Render(const std::string& landResource, int width, int height) {
    auto& scenes = engine::Engine::Current().scenes();
    engine::Scene& scene = scenes.CreateScene("LandPicture:" + landResource);
    // Locals are destroyed in reverse order, so the renderer declared further down goes before the
    // scene is unloaded.
    struct Unload {
        engine::SceneManager& scenes;
        engine::Scene& scene;
        ~Unload() { scenes.UnloadScene(scene); }
    } unload{scenes, scene};
    if (!engine::LoadSceneFile(scene, "Scenes/" + landResource)) return std::nullopt;

    LandController* land = nullptr;
    for (engine::Object* root : scene.GetRootObjects())
        if (!land) land = root->GetComponentInChildren<LandController>(true);
    if (!land) {
        engine::Log::Error("land picture: the scene " + landResource + " has no land controller");
        return std::nullopt;
    }
    // The finished land: every decoration up, the bird away.
    for (auto& deco : land->gameDecos)
        if (engine::Object* o = deco.get()) o->SetActive(true);
    land->HideBird();
    land->ShowGround();

    engine::Object* ground = land->ground.get();
    std::vector<glm::vec3> points;
    // Only meshes under the ground decide the framing; anything placed elsewhere in the scene has
    // no say in the distance.
    if (ground)
        for (engine::MeshFilter* f : ground->GetComponentsInChildren<engine::MeshFilter>()) {
            if (!f->sharedMesh()) continue;
            const glm::mat4 m = f->gameObject().transform().localToWorldMatrix();
            for (const glm::vec3& v : f->sharedMesh()->vertices()) points.push_back(glm::vec3(m * glm::vec4(v, 1.0f)));
        }
    if (points.empty()) {
        engine::Log::Error("land picture: the scene " + landResource + " has nothing to draw on its ground");
        return std::nullopt;
    }

    const int ss = kSupersample;
    // Set before framing and at the enlarged size: 440 by 440 with a factor of 2 gives 880 by 880.
    engine::Camera::SetScreenSize(width * ss, height * ss);
    engine::Object* cameraObject = scene.CreateRoot("LandPictureCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = land->skyColor;
    cameraObject->transform().SetEulerAngles({kPitch, 0.0f, 0.0f});
    const float pitch = glm::radians(kPitch);
    // Must describe the same direction as the Euler angles above, because Frame moves the camera
    // along this vector without reading its rotation.
    const glm::vec3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
    Frame(*camera, points, forward);

    engine::RenderSystem renderer;
    return engine::RenderOffscreen(renderer, width, height, ss);
}

}  // namespace LandPicture
