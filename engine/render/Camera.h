#pragma once
// A camera on an object: it looks along its transform's +Z (left-handed, +Y up, +X right) and
// draws, into its viewport rect, the renderers whose layer is in its culling mask. Screen points
// are pixels with the origin at the bottom-left; the screen size is the one the RenderSystem last
// drew at (Camera::SetScreenSize, 1080 x 1920 until then). Cameras draw in ascending depth.
// A camera owns only its settings; the RenderSystem does the drawing.
#include <glm/glm.hpp>

#include "engine/render/Ray.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
    SHARDLANDS_COMPONENT(Camera)
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60.0f;        // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;    // half the viewport's height in world units
    float depth = 0.0f;               // draw order: lower first
    unsigned cullingMask = 0xffffffffu;  // bit n: layer n is drawn
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 skyboxColor{0.55f, 0.75f, 0.95f, 1.0f};  // what Skybox clears to (the game has no sky box)
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};                 // viewport in normalised screen coordinates

    static Camera* main();                              // first enabled camera tagged "MainCamera" on an active object
    static void SetScreenSize(int width, int height);   // the RenderSystem sets it every frame
    static int screenWidth();
    static int screenHeight();

    Rect pixelRect() const;                             // viewport in pixels
    float aspect() const;                               // viewport width / height
    glm::mat4 worldToCameraMatrix() const;              // view: camera at the origin looking along +Z
    glm::mat4 projectionMatrix() const;                 // left-handed, depth -1..1
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;   // x, y pixels; z world units in front of the camera
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;  // z: distance in front of the camera
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const; // x, y 0..1 over the viewport
    Ray ScreenPointToRay(const glm::vec2& screen) const;          // from the near plane through the point
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
};

}  // namespace engine
