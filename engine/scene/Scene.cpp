#include "engine/scene/Scene.h"

#include "engine/scene/Object.h"

namespace engine {

Scene::~Scene() {
    // Roots are destroyed without callbacks here: the scene is going away with the engine.
    m_Roots.clear();
}

std::vector<Object*> Scene::GetRootObjects() const {
    std::vector<Object*> out;
    for (auto& r : m_Roots)
        if (!r->m_Ended) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<Object> object) {
    Object::StructureChanged();
    object->m_Parent = nullptr;
    object->m_Scene = this;
    object->m_Transform.MarkStale();
    m_Roots.push_back(std::move(object));
}

Object* Scene::FindRoot(const std::string& name) const {
    for (auto& r : m_Roots)
        if (r->name() == name && !r->m_Ended) return r.get();
    return nullptr;
}

Object* Scene::CreateRoot(std::string name) {
    auto o = std::make_unique<Object>(std::move(name));
    Object* raw = o.get();
    AddRoot(std::move(o));
    return raw;
}

}  // namespace engine
