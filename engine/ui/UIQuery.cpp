/*
 * Turns a scene path into a screen point and offers that lookup to the script registry of each
 * engine. An object with a RectTransform answers from its corners; any other goes through the main
 * camera.
 */
#include "engine/ui/UIQuery.h"

#include "engine/app/ScriptDriver.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<glm::vec2> ScreenCenterOf(const std::string& path) {
    if (!Engine::HasCurrent()) return std::nullopt;
    Object* o = Engine::Current().scenes().Find(path);
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    if (RectTransform* r = RectTransform::Of(*o)) {
        const auto c = r->GetWorldCorners();
        // Corners 0 and 2 are opposite, so their average is the centre even when the element is
        // rotated.
        return glm::vec2((c[0] + c[2]) * 0.5f);
    }
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    const glm::vec3 p = cam->WorldToScreenPoint(o->transform().position());
    if (p.z <= 0.0f) return std::nullopt;
    return glm::vec2(p);
}

namespace {
// `tap PATH` in scripts finds UI elements and objects through this.
[[maybe_unused]] const bool kResolver = ScriptRegistry::AddToEveryEngine([](ScriptRegistry& script) {
    // The resolver captures nothing; it looks up the current engine at the time of the call.
    script.AddPathResolver([](const std::string& path) { return ScreenCenterOf(path); });
});
}  // namespace

}  // namespace engine
