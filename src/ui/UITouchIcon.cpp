/*
 * Plays a particle effect at a given world position, and does nothing while no effect is assigned.
 */
#include "src/ui/UITouchIcon.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Image.h"

void UITouchIcon::Show(const glm::vec3& position) {
    if (!touch) return;
    // Activated first, so the object is on when the effect starts.
    touch->gameObject().SetActive(true);
    touch->transform().SetPosition(position);
    touch->Play();
}

void UITouchIcon::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "icon", icon);
    engine::ReadComponentField(reader, "touch", touch);
}

SHARDLANDS_REGISTER_COMPONENT(UITouchIcon)
