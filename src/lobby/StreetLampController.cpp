/*
 * Keeps one on/off flag and shows it on the lamp head's tint and the glow object. Start records
 * the lit colour before the first Apply darkens the head; after that, LightEvent and OnEnable both
 * go through Apply.
 */
#include "src/lobby/StreetLampController.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(StreetLampController)

void StreetLampController::LoadFields(const engine::SceneReader& reader) {
    reader.ObjectRef("light", light);
    reader.ObjectRef("glow", glow);
}

void StreetLampController::Start() {
    // The lit colour is the head's own as set up; the lamp starts dark.
    if (engine::MeshRenderer* r = light ? light->GetComponent<engine::MeshRenderer>() : nullptr)
        if (const auto& m = r->sharedMaterial()) m_LightOriginalColor = m->color();
    m_Known = true;
    m_IsOn = false;
    Apply();
}

void StreetLampController::Apply() {
    // OnEnable can come before Start, when the lit colour has not been read yet, so nothing is
    // painted until then.
    if (!m_Known) return;
    if (engine::MeshRenderer* r = light ? light->GetComponent<engine::MeshRenderer>() : nullptr)
        if (const auto& m = r->material()) m->SetColorTint(m_IsOn ? m_LightOriginalColor : glm::vec4(0.25f, 0.22f, 0.2f, 1.0f));
    if (engine::Object* g = glow.get()) g->SetActive(m_IsOn);
}

void StreetLampController::LightEvent() {
    // A toggle sent to an inactive lamp is dropped, not saved for later.
    if (!gameObject().activeInHierarchy()) return;
    m_IsOn = !m_IsOn;
    Apply();
}
