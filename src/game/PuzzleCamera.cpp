/*
 * Builds the puzzle's camera from fixed settings, relative to the given parent.
 */
#include "src/game/PuzzleCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"

engine::Camera* PuzzleCamera::Create(engine::Object* parent) {
    engine::Object* o = engine::Object::Create("PuzzleCamera", parent);
    o->transform().SetLocalPosition({0.0f, 0.0f, kDistance});
    o->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto* camera = o->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kOrthographicSize;
    camera->nearClipPlane = 0.3f;
    // The far plane is at 20 and the picture at 10, leaving similar depth before and behind it.
    camera->farClipPlane = 2.0f * kDistance;
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = kBackground;
    // SpawnInGame moves the pieces to this layer as its last step.
    camera->cullingMask = engine::Layers::Mask(engine::Layers::NameToLayer("UI"));
    return camera;
}
