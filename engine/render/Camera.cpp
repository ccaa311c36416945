/*
 * Turns a camera's settings and transform into matrices and converts points between world,
 * viewport and screen pixels. The conversions depend on pixelRect, which scales the normalised
 * rect by one screen size shared by all cameras, so that size must be current before they are
 * asked. For points in front of the camera WorldToScreenPoint and ScreenToWorldPoint undo each
 * other, because z is the distance along the view axis in both.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace engine {

namespace {
int s_ScreenWidth = 1080;
int s_ScreenHeight = 1920;
}  // namespace

void Camera::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a window of 0 x 0 cannot give the full viewport a zero
    // height.
    s_ScreenWidth = std::max(1, width);
    s_ScreenHeight = std::max(1, height);
}
int Camera::screenWidth() { return s_ScreenWidth; }
int Camera::screenHeight() { return s_ScreenHeight; }

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    Camera* found = nullptr;
    Engine::Current().ForEachActiveObject([&](Object& o) {
        // The walk goes on after a hit; `found` makes later objects return at once, so the first
        // match stands.
        if (found || !o.CompareTag("MainCamera")) return;
        for (Camera* c : o.GetComponents<Camera>())
            if (c->enabled()) {
                found = c;
                return;
            }
    });
    return found;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(s_ScreenWidth), h = static_cast<float>(s_ScreenHeight);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Only position and rotation go in, so the object's scale does not stretch the view.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // With size 5 on a full 1080 x 1920 viewport the half-width is 5 * 0.5625 = 2.8125.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // In perspective, w is 0 in the camera's own plane; the tiny divisor keeps the result finite.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Rect r = pixelRect();
    const float nx = r.width > 0.0f ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0.0f ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    glm::vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        // Half the view's height at distance z is z * tan(fov / 2): 60 degrees and z = 10 give
        // about 5.77.
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        view = {nx * screen.z * t * aspect(), ny * screen.z * t, screen.z};
    }
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    const glm::vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, farClipPlane});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
