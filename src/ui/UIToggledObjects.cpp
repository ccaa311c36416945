/*
 * Switches two lists of objects in opposite directions as the Toggle on the same object changes.
 * Awake only adds a listener, so the objects keep their state until the toggle reports a value.
 */
#include "src/ui/UIToggledObjects.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Toggle.h"

void UIToggledObjects::Awake() {
    if (auto* toggle = gameObject().GetComponent<engine::Toggle>()) {
        // The listener holds a checked reference, as the toggle may outlive this component.
        engine::Ref<UIToggledObjects> self(this);
        toggle->onValueChanged.AddListener([self](bool on) {
            if (self) self->OnValueChanged(on);
        });
    }
}

void UIToggledObjects::OnValueChanged(bool on) {
    for (auto& o : active)
        if (o) o->SetActive(on);
    for (auto& o : deactive)
        if (o) o->SetActive(!on);
}

namespace {
// Each element of a list of references resolves, once the tree exists, into its own slot.
void ReadObjectList(const engine::SceneReader& reader, const char* key, std::vector<engine::Ref<engine::Object>>& out) {
    if (!reader.Has(key)) return;
    const nlohmann::json& list = reader.json()[key];
    if (!list.is_array()) reader.Fail(std::string("'") + key + "' must be a list of references");
    // The slots are made before the references resolve, since each callback later writes out[i];
    // the vector must keep its size and place until then.
    out.assign(list.size(), {});
    for (size_t i = 0; i < list.size(); ++i) {
        // ObjectRef reads by key, so each element is wrapped in an object with one key. The path,
        // such as "active[2]", identifies the element.
        const nlohmann::json item = {{"ref", list[i]}};
        engine::SceneReader one(item, reader.object(), "", std::string(key) + "[" + std::to_string(i) + "]");
        one.ObjectRef("ref", [&out, i](engine::Object* o) { out[i] = engine::Ref<engine::Object>(o); });
    }
}
}  // namespace

void UIToggledObjects::LoadFields(const engine::SceneReader& reader) {
    ReadObjectList(reader, "active", active);
    ReadObjectList(reader, "deactive", deactive);
}

SHARDLANDS_REGISTER_COMPONENT(UIToggledObjects)
