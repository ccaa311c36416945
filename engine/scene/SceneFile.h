#pragma once
// The one JSON format for scenes and view layouts: object trees with names, tags, layers, active
// flags, transforms, components with their fields, references by path and children.
//
//   { "objects": [ <object>, ... ] }                 a scene file ("Scenes/<name>")
//   <object>                                         a layout file: one root object
//   <object> = { "name": "Card", "tag": "Untagged", "layer": "UI", "active": true,
//                "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//                "include": "Layouts/StageCard",     (optional: the tree comes from that file;
//                                                     name/transform/active here override)
//                "components": [ { "type": "Camera", "fieldOfView": 40, "target": "@/Root/Pivot" } ],
//                "children": [ <object>, ... ] }
//
// A reference field is a string "@path": "@/A/B" from the top of the file, "@B/C" below the
// component's own object, "@." the object itself. References resolve once the whole tree exists;
// Awake and OnEnable run after that, parent first. A broken file is a SceneFileError naming the
// file and the element, logged by the loaders.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a component's LoadFields sees: typed access to its JSON with errors that name the place.
class SceneReader {
public:
    SceneReader(const nlohmann::json& json, Object& object, std::string file, std::string element);

    const nlohmann::json& json() const { return m_Json; }
    Object& object() const { return m_Object; }
    bool Has(const char* key) const { return m_Json.contains(key); }

    float Float(const char* key, float fallback) const;
    int Int(const char* key, int fallback) const;
    bool Bool(const char* key, bool fallback) const;
    std::string String(const char* key, std::string_view fallback = "") const;
    glm::vec2 Vec2(const char* key, glm::vec2 fallback) const;
    glm::vec3 Vec3(const char* key, glm::vec3 fallback) const;
    glm::vec4 Vec4(const char* key, glm::vec4 fallback) const;   // colours: [r, g, b, a] or "#rrggbb[aa]"
    std::vector<std::string> Strings(const char* key) const;

    // References resolve after the whole tree is built; the callback gets nullptr for a missing key.
    void ObjectRef(const char* key, std::function<void(Object*)> assign) const;
    template <class T>
    void ComponentRef(const char* key, Ref<T>& out) const {
        // Resolved after this reader is gone: the callback keeps its own copy of where it came from.
        std::string where = m_File + ": " + m_Element + ": '" + key + "'";
        ObjectRef(key, [where, &out](Object* o) {
            if (!o) return;
            T* t = o->GetComponent<T>();
            if (!t) throw SceneFileError(where + " points at an object without the wanted component");
            out = Ref<T>(t);
        });
    }
    void ObjectRef(const char* key, Ref<Object>& out) const {
        ObjectRef(key, [&out](Object* o) { out = Ref<Object>(o); });
    }

    [[noreturn]] void Fail(const std::string& problem) const;
    const std::string& file() const { return m_File; }        // the file being read
    const std::string& element() const { return m_Element; }  // "/Root/Child [Type]"

private:
    const nlohmann::json& m_Json;
    Object& m_Object;
    std::string m_File;
    std::string m_Element;
};

// Component types that files may name. Register once per type (SHARDLANDS_REGISTER_COMPONENT).
class ComponentRegistry {
public:
    using Factory = std::function<Component*(Object&)>;
    static bool Register(std::string typeName, Factory factory);
    static const Factory* Find(std::string_view typeName);
};

#define SHARDLANDS_REGISTER_COMPONENT(Type)                                                          \
    namespace {                                                                                     \
    [[maybe_unused]] const bool kRegistered_##Type =                                                \
        ::engine::ComponentRegistry::Register(#Type, [](::engine::Object& o) -> ::engine::Component* { \
            return o.AddComponent<Type>();                                                          \
        });                                                                                         \
    }

// Loaders. Each logs a SceneFileError and returns false / nullptr on failure, building nothing.
bool LoadSceneFile(Scene& scene, std::string_view resourcePath);
Object* LoadObjectFile(std::string_view resourcePath, Object* parent = nullptr);   // a layout file
Object* LoadObjectJson(const nlohmann::json& json, std::string_view fileName, Object* parent = nullptr);
bool LoadSceneJson(Scene& scene, const nlohmann::json& json, std::string_view fileName);

}  // namespace engine
