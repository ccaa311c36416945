#pragma once
// The loaded scenes, one of them active, plus the scene of objects that survive every scene change.
// Scenes load additively by name and asynchronously: LoadSceneAsync returns at once and the scene
// is built at the start of a later frame (never the same one), when its operation reports done.
// A scene is built by the builder registered for its name, or else from the scene file
// "Scenes/<name>" through the resource index.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

class Engine;

struct AsyncOperation {
    std::string sceneName;
    bool isDone = false;
    bool failed = false;                              // the scene could not be built
    float progress = 0.0f;
    int64_t requestedFrame = 0;
    std::function<void(AsyncOperation&)> completed;   // runs once, when done
};

class SceneManager {
public:
    using Builder = std::function<bool(Scene&)>;      // fills the scene; false on failure

    explicit SceneManager(Engine* engine = nullptr);  // the engine its scenes belong to
    ~SceneManager();

    Scene& activeScene() { return *m_Active; }
    bool SetActiveScene(Scene& scene);                // false when it is not loaded
    Scene* GetSceneByName(std::string_view name) const;
    Scene& survivors() { return *m_Survivors; }       // objects marked to survive scene changes
    int sceneCount() const { return static_cast<int>(m_Scenes.size()); }
    Scene* GetSceneAt(int index) const;

    void RegisterBuilder(std::string name, Builder builder);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);  // additive
    Scene& CreateScene(std::string name);             // an empty loaded scene, at once
    void UnloadScene(Scene& scene);                   // destroys its objects at once
    void MarkSurvivor(Object& root);                  // a root object moves to the survivors' scene

    void ProcessLoads(int64_t frame);                 // called by the engine at the start of a frame

    template <class F>
    void ForEachActiveObject(F&& f) {
        auto walk = [&](Scene& s) {
            for (size_t i = 0; i < s.m_Roots.size(); ++i) s.m_Roots[i]->ForEachInTree(f, false);
        };
        for (size_t i = 0; i < m_Scenes.size(); ++i) walk(*m_Scenes[i]);
        walk(*m_Survivors);
    }
    template <class F>
    void ForEachRoot(F&& f) {
        for (auto& s : m_Scenes)
            for (size_t i = 0; i < s->m_Roots.size(); ++i) f(*s->m_Roots[i]);
        for (size_t i = 0; i < m_Survivors->m_Roots.size(); ++i) f(*m_Survivors->m_Roots[i]);
    }

    // Active objects only, in hierarchy order.
    template <class T>
    std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        ForEachActiveObject([&](Object& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType() {
        auto all = FindObjectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    Object* FindWithTag(std::string_view tag);
    std::vector<Object*> FindGameObjectsWithTag(std::string_view tag);
    Object* Find(std::string_view path);              // "/Root/Child" or "Root/Child", active objects

    void Clear();                                     // every scene gone, a fresh empty active one

private:
    Engine* m_Engine = nullptr;
    std::vector<std::unique_ptr<Scene>> m_Scenes;
    std::unique_ptr<Scene> m_Survivors;
    Scene* m_Active = nullptr;
    std::unordered_map<std::string, Builder> m_Builders;
    std::vector<std::shared_ptr<AsyncOperation>> m_Pending;
};

}  // namespace engine
