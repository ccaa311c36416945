#pragma once
// A scene: a named list of root objects. The SceneManager owns every scene; a scene owns its roots.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Object;

class Scene {
public:
    explicit Scene(std::string name, Engine* engine = nullptr) : m_Name(std::move(name)), m_Engine(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_Name; }
    bool isLoaded() const { return m_Loaded; }
    const std::vector<std::unique_ptr<Object>>& roots() const { return m_Roots; }
    std::vector<Object*> GetRootObjects() const;
    void AddRoot(std::unique_ptr<Object> object);   // takes ownership
    Object* FindRoot(const std::string& name) const;
    Object* CreateRoot(std::string name);           // a new empty root object in this scene
    Engine* engine() const { return m_Engine; }     // the engine whose scene manager holds it

private:
    friend class SceneManager;
    friend class Object;
    std::string m_Name;
    Engine* m_Engine = nullptr;
    bool m_Loaded = false;
    std::vector<std::unique_ptr<Object>> m_Roots;
};

}  // namespace engine
