#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"

namespace engine {

SceneManager::SceneManager(Engine* engine) : m_Engine(engine) { Clear(); }
SceneManager::~SceneManager() = default;

void SceneManager::Clear() {
    m_Pending.clear();
    m_Scenes.clear();
    m_Survivors = std::make_unique<Scene>("DontDestroyOnLoad", m_Engine);
    m_Survivors->m_Loaded = true;
    m_Scenes.push_back(std::make_unique<Scene>("Main", m_Engine));
    m_Scenes.back()->m_Loaded = true;
    m_Active = m_Scenes.back().get();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    for (auto& s : m_Scenes)
        if (s.get() == &scene && s->m_Loaded) {
            m_Active = s.get();
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : m_Scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Scenes.size())) return nullptr;
    return m_Scenes[static_cast<size_t>(index)].get();
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) { m_Builders[std::move(name)] = std::move(builder); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::move(name);
    op->requestedFrame = -1;  // stamped by the next ProcessLoads, so it completes the frame after
    m_Pending.push_back(op);
    return op;
}

Scene& SceneManager::CreateScene(std::string name) {
    m_Scenes.push_back(std::make_unique<Scene>(std::move(name), m_Engine));
    m_Scenes.back()->m_Loaded = true;
    return *m_Scenes.back();
}

void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == m_Survivors.get()) return;
    // Handles, not pointers: a root's OnDestroy may destroy another root of the scene first.
    std::vector<Ref<Object>> roots;
    for (Object* root : scene.GetRootObjects()) roots.emplace_back(root);
    for (auto& root : roots) Object::DestroyImmediate(root.get());
    auto it = std::find_if(m_Scenes.begin(), m_Scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == m_Scenes.end()) return;
    const bool wasActive = m_Active == &scene;
    m_Scenes.erase(it);
    if (wasActive) {
        if (m_Scenes.empty()) m_Scenes.push_back(std::make_unique<Scene>("Main", m_Engine));
        m_Scenes.front()->m_Loaded = true;
        m_Active = m_Scenes.front().get();
    }
}

void SceneManager::MarkSurvivor(Object& root) {
    if (root.parent()) {
        Log::Warning("only root objects can survive scene changes: " + root.path());
        return;
    }
    Scene* s = root.scene();
    if (s == m_Survivors.get() || !s) return;
    auto& roots = s->m_Roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &root; });
    if (it == roots.end()) return;
    // Ownership is moved out first, because erasing the entry while it still held the object would
    // destroy it. AddRoot then points the object at its new scene.
    auto owned = std::move(*it);
    roots.erase(it);
    m_Survivors->AddRoot(std::move(owned));
}

void SceneManager::ProcessLoads(int64_t frame) {
    // Requests made during the previous frame (or earlier) are built now; new ones wait a frame.
    std::vector<std::shared_ptr<AsyncOperation>> due;
    for (auto& op : m_Pending) {
        if (op->requestedFrame < 0) op->requestedFrame = frame;
        else due.push_back(op);
    }
    m_Pending.erase(std::remove_if(m_Pending.begin(), m_Pending.end(),
                                   [&](auto& op) { return std::find(due.begin(), due.end(), op) != due.end(); }),
                    m_Pending.end());
    for (auto& op : due) {
        auto scene = std::make_unique<Scene>(op->sceneName, m_Engine);
        Scene* raw = scene.get();
        m_Scenes.push_back(std::move(scene));
        bool ok;
        if (auto it = m_Builders.find(op->sceneName); it != m_Builders.end()) ok = it->second(*raw);
        else ok = LoadSceneFile(*raw, "Scenes/" + op->sceneName);
        if (!ok) {
            Log::Error("scene could not be loaded: " + op->sceneName);
            op->failed = true;
            UnloadScene(*raw);
        } else {
            raw->m_Loaded = true;
        }
        op->isDone = true;
        op->progress = 1.0f;
        if (op->completed) op->completed(*op);
    }
}

Object* SceneManager::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> SceneManager::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<Object*> out;
    ForEachActiveObject([&](Object& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
    });
    return out;
}

Object* SceneManager::Find(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/A/B/C" becomes root "A" and rest "B/C". If several active roots are named "A", the search
    // goes on until one of them has an active "B/C".
    size_t slash = path.find('/');
    std::string root(path.substr(0, slash));
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Object* found = nullptr;
    ForEachRoot([&](Object& r) {
        if (found || r.name() != root || !r.activeSelf() || r.isDestroying()) return;
        Object* o = rest.empty() ? &r : r.FindChild(rest);
        if (o && o->activeInHierarchy()) found = o;
    });
    return found;
}

}  // namespace engine
