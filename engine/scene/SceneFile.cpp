/*
 * Turns JSON into object trees and gives components typed access to their fields. RunLoad frames
 * each load: it sets up a LoadContext, suspends Awake and OnEnable, lets BuildObject and BuildInto
 * recurse through the tree, then resolves the references queued by SceneReader::ObjectRef and
 * wakes the result. The order matters, because a reference may point at an object built later and
 * Awake may use any loaded field. Errors inside a load travel as exceptions up to RunLoad, which
 * logs them and reports failure. Component types come from a registry that has to be filled before
 * a file names them.
 */
#include "engine/scene/SceneFile.h"

#include <map>
#include <memory>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Built on first use, because registrations run from static initialisers whose order across source
// files is not fixed. std::less<> lets Find search with a string_view without making a
// std::string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Registry() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> registry;
    return registry;
}

// A reference read but not yet resolved. It holds its own copies of the path (without the '@') and
// of the place for error messages, since the reader that queued it is gone by then.
struct PendingRef {
    Object* from;
    std::string path;
    std::function<void(Object*)> assign;
    std::string element;
};

// One load: the file's name (for errors), its tree's top objects, references waiting for the end.
struct LoadContext {
    std::string file;
    // Serves three uses: the start of "@/..." paths, the trees to wake, and the trees to destroy
    // on failure.
    std::vector<Object*> tops;
    std::vector<PendingRef> refs;
    // How many includes are open at this moment, not how many the load has seen.
    int depth = 0;
};
// The innermost load running on this thread, null outside a load. BuildObject and ObjectRef reach
// their context through it, so both rely on RunLoad having set it.
thread_local LoadContext* g_Context = nullptr;

std::string Describe(const std::string& file, const std::string& element, const std::string& problem) {
    return file + ": " + element + ": " + problem;
}

glm::vec3 ReadVec3(const nlohmann::json& j, const std::string& file, const std::string& element, const char* key,
                   glm::vec3 fallback) {
    if (!j.contains(key)) return fallback;
    const auto& v = j[key];
    // A single number fills all three axes: "scale": 2 gives (2, 2, 2).
    if (v.is_number()) {
        float f = v.get<float>();
        return {f, f, f};
    }
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw SceneFileError(Describe(file, element, std::string("'") + key + "' must be [x, y, z]"));
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::unique_ptr<nlohmann::json> ParseFile(std::string_view resourcePath, std::string& fileName) {
    auto found = Resources::Main().Find(resourcePath, {".json", ""});
    // Set before the first throw, so a caller has a usable name even when the file is not found.
    fileName = found ? found->string() : std::string(resourcePath);
    if (!found) throw SceneFileError(std::string(resourcePath) + ": file not found");
    auto text = ReadFileText(*found);
    if (!text) throw SceneFileError(fileName + ": cannot be read");
    try {
        return std::make_unique<nlohmann::json>(ParseJson(*text));
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneFileError(fileName + ": not valid JSON: " + e.what());
    }
}

void BuildInto(const nlohmann::json& j, Object& o, const std::string& file, const std::string& element);

// The scene counts only for an object without a parent; children are passed null. The element path
// grows with each level, so "Card" below "/Root" is reported as "/Root/Card".
Object* BuildObject(const nlohmann::json& j, Object* parent, Scene* scene, const std::string& file,
                    const std::string& parentElement) {
    if (!j.is_object()) throw SceneFileError(Describe(file, parentElement, "an object must be a JSON object"));
    std::string name = j.value("name", std::string("GameObject"));
    const std::string element = parentElement + "/" + name;

    Object* o;
    if (j.contains("include")) {
        // The included file's tree, then this entry's overrides.
        if (!j["include"].is_string()) throw SceneFileError(Describe(file, element, "'include' must be a path"));
        std::string includedFile;
        auto included = ParseFile(j["include"].get<std::string>(), includedFile);
        // Stops files that include each other in a circle. Sixteen nested includes pass; the
        // seventeenth raises depth to 17 and throws. The count is not lowered on a throw, because
        // the whole context is dropped then.
        if (++g_Context->depth > 16) throw SceneFileError(Describe(file, element, "includes nest too deeply"));
        // The element path restarts at "" under the included file's name, so errors point into
        // that file. Without a parent, this inner call also records the object in tops, so the
        // include branch must not add it again.
        o = BuildObject(*included, parent, scene, includedFile, "");
        --g_Context->depth;
        // Without this check the default "GameObject" would replace the name given by the included
        // file.
        if (j.contains("name")) o->SetName(name);
    } else {
        if (parent) o = Object::Create(name, parent);
        else if (scene) o = scene->CreateRoot(name);
        else o = Object::Create(name, nullptr);
        if (!parent) g_Context->tops.push_back(o);  // known at once, so a failure can remove it
    }
    // Runs for included trees too, so this entry's components and children are added after those
    // that came with the include.
    BuildInto(j, *o, file, element);
    return o;
}

// Applies just the keys that are present. An absent key has to leave the object as it is, or an
// include entry would reset what the included file set.
void BuildInto(const nlohmann::json& j, Object& o, const std::string& file, const std::string& element) {
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) throw SceneFileError(Describe(file, element, "'tag' must be text"));
        o.SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        const auto& l = j["layer"];
        // A value that is neither text nor a whole number keeps -1 and so fails the same range
        // check; 0 to 31 are accepted.
        int layer = -1;
        if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
        else if (l.is_number_integer()) layer = l.get<int>();
        if (layer < 0 || layer > 31) throw SceneFileError(Describe(file, element, "unknown layer " + l.dump()));
        o.SetLayer(layer);
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) throw SceneFileError(Describe(file, element, "'active' must be true or false"));
        o.SetActive(j["active"].get<bool>());
    }
    Transform& t = o.transform();
    t.SetLocalPosition(ReadVec3(j, file, element, "position", t.localPosition()));
    // Position and scale pass their current value as the fallback. Rotation falls back to zero, so
    // it is skipped when the key is absent, to keep an included file's rotation.
    if (j.contains("rotation")) t.SetLocalEulerAngles(ReadVec3(j, file, element, "rotation", {0, 0, 0}));
    t.SetLocalScale(ReadVec3(j, file, element, "scale", t.localScale()));

    if (j.contains("components")) {
        const auto& comps = j["components"];
        if (!comps.is_array()) throw SceneFileError(Describe(file, element, "'components' must be a list"));
        for (const auto& c : comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw SceneFileError(Describe(file, element, "a component needs a \"type\""));
            const std::string type = c["type"].get<std::string>();
            const auto* factory = ComponentRegistry::Find(type);
            if (!factory) throw SceneFileError(Describe(file, element, "unknown component type " + type));
            // The factory attaches the component before its fields are read. This relies on the
            // suspended lifecycle: otherwise Awake would run here, on default values.
            Component* comp = (*factory)(o);
            if (c.contains("enabled")) comp->SetEnabled(c["enabled"].get<bool>());
            SceneReader reader(c, o, file, element + " [" + type + "]");
            comp->LoadFields(reader);
        }
    }
    if (j.contains("children")) {
        const auto& kids = j["children"];
        if (!kids.is_array()) throw SceneFileError(Describe(file, element, "'children' must be a list"));
        for (const auto& k : kids) BuildObject(k, &o, nullptr, file, element);
    }
}

// Turns a path without its '@' into an object. "/A/B/C" picks the top named "A" and looks up "B/C"
// below it; "/A" gives the top itself. The first top with a matching name decides, even if the
// rest is not found below it. Names are compared after the build, so a name overridden at an
// include is the one that counts.
Object* Resolve(const LoadContext& ctx, Object* from, const std::string& path) {
    if (path == ".") return from;
    if (!path.empty() && path.front() == '/') {
        std::string_view rest(path);
        rest.remove_prefix(1);
        size_t slash = rest.find('/');
        std::string_view top = rest.substr(0, slash);
        std::string_view below = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        for (Object* t : ctx.tops)
            if (t->name() == top) return below.empty() ? t : t->FindChild(below);
        return nullptr;
    }
    return from->FindChild(path);
}

// Runs a whole load: build, resolve references, then wake; on failure everything built is removed.
template <class Build>
bool RunLoad(const std::string& fileLabel, Build&& build) {
    LoadContext ctx;
    ctx.file = fileLabel;
    // A load can start inside another, for example from a component's LoadFields. The outer
    // context is kept here and put back on both ways out.
    LoadContext* outer = g_Context;
    g_Context = &ctx;
    Object::SuspendLifecycle(true);
    try {
        build(ctx);
        for (auto& r : ctx.refs) {
            Object* target = Resolve(ctx, r.from, r.path);
            if (!target) throw SceneFileError(r.element + ": reference \"@" + r.path + "\" not found");
            r.assign(target);
        }
    } catch (const std::exception& e) {
        // Lifecycle calls stay suspended if an outer load is still building. The context is
        // restored before anything is destroyed, so a load started from a destroy callback does
        // not attach itself to this failed one.
        Object::SuspendLifecycle(outer != nullptr);
        g_Context = outer;
        for (Object* t : ctx.tops) Object::DestroyImmediate(t);
        Log::Error(e.what());
        return false;
    }
    Object::SuspendLifecycle(outer != nullptr);
    g_Context = outer;
    // Only the outermost load wakes its tops; a nested one returns without doing so, as the outer
    // references are still unresolved. The context is already null here, so a load started from
    // Awake counts as a new outermost load.
    if (!outer)
        for (Object* t : ctx.tops) t->Wake();
    return true;
}

}  // namespace

// The JSON and the object are held by reference, so both must outlive the reader; the two strings
// are its own.
SceneReader::SceneReader(const nlohmann::json& json, Object& object, std::string file, std::string element)
    : m_Json(json), m_Object(object), m_File(std::move(file)), m_Element(std::move(element)) {}

void SceneReader::Fail(const std::string& problem) const { throw SceneFileError(Describe(m_File, m_Element, problem)); }

float SceneReader::Float(const char* key, float fallback) const {
    // A missing key gives the fallback, while a present key of the wrong type, null included, is
    // an error. The check must come first: operator[] on a const json is undefined for a missing
    // key. The other getters follow the same pattern.
    if (!m_Json.contains(key)) return fallback;
    if (!m_Json[key].is_number()) Fail(std::string("'") + key + "' must be a number");
    return m_Json[key].get<float>();
}
int SceneReader::Int(const char* key, int fallback) const {
    if (!m_Json.contains(key)) return fallback;
    // Judged by how the number is written: 3 passes, 3.0 does not.
    if (!m_Json[key].is_number_integer()) Fail(std::string("'") + key + "' must be a whole number");
    return m_Json[key].get<int>();
}
bool SceneReader::Bool(const char* key, bool fallback) const {
    if (!m_Json.contains(key)) return fallback;
    if (!m_Json[key].is_boolean()) Fail(std::string("'") + key + "' must be true or false");
    return m_Json[key].get<bool>();
}
std::string SceneReader::String(const char* key, std::string_view fallback) const {
    if (!m_Json.contains(key)) return std::string(fallback);
    if (!m_Json[key].is_string()) Fail(std::string("'") + key + "' must be text");
    return m_Json[key].get<std::string>();
}
std::vector<std::string> SceneReader::Strings(const char* key) const {
    std::vector<std::string> out;
    if (!m_Json.contains(key)) return out;
    if (!m_Json[key].is_array()) Fail(std::string("'") + key + "' must be a list of texts");
    for (auto& v : m_Json[key]) {
        if (!v.is_string()) Fail(std::string("'") + key + "' must be a list of texts");
        out.push_back(v.get<std::string>());
    }
    return out;
}

namespace {
// Shared by Vec2, Vec3 and Vec4. Unlike ReadVec3 it takes no single number for all axes, and it
// fails through the reader, so the message names the component as well as the object.
template <int N>
glm::vec<N, float> ReadVecN(const SceneReader& r, const nlohmann::json& j, const char* key, glm::vec<N, float> fb) {
    if (!j.contains(key)) return fb;
    const auto& v = j[key];
    if (!v.is_array() || static_cast<int>(v.size()) != N) r.Fail(std::string("'") + key + "' must be a list of " + std::to_string(N) + " numbers");
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) r.Fail(std::string("'") + key + "' must hold numbers");
        out[i] = v[static_cast<size_t>(i)].template get<float>();
    }
    return out;
}
}  // namespace

glm::vec2 SceneReader::Vec2(const char* key, glm::vec2 fallback) const { return ReadVecN<2>(*this, m_Json, key, fallback); }
glm::vec3 SceneReader::Vec3(const char* key, glm::vec3 fallback) const { return ReadVecN<3>(*this, m_Json, key, fallback); }
glm::vec4 SceneReader::Vec4(const char* key, glm::vec4 fallback) const {
    if (m_Json.contains(key) && m_Json[key].is_string()) {
        std::string s = m_Json[key].get<std::string>();
        if (s.size() != 7 && s.size() != 9) Fail(std::string("'") + key + "' must be #rrggbb or #rrggbbaa");
        if (s[0] != '#') Fail(std::string("'") + key + "' must start with #");
        // Reads two hex digits starting at i and scales them to 0..1. In "#ff8000", hex(3) reads
        // "80": 8, then 8 * 16 + 0 = 128, giving about 0.502. Any other character becomes 99,
        // which the d > 15 test rejects.
        auto hex = [&](size_t i) {
            unsigned v = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = s[k];
                unsigned d = (ch >= '0' && ch <= '9') ? unsigned(ch - '0')
                           : (ch >= 'a' && ch <= 'f') ? unsigned(ch - 'a' + 10)
                           : (ch >= 'A' && ch <= 'F') ? unsigned(ch - 'A' + 10) : 99u;
                if (d > 15) Fail(std::string("'") + key + "' is not a colour");
                v = v * 16 + d;
            }
            return static_cast<float>(v) / 255.0f;
        };
        // Six digits leave out alpha, which then is 1, fully opaque.
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    return ReadVecN<4>(*this, m_Json, key, fallback);
}

void SceneReader::ObjectRef(const char* key, std::function<void(Object*)> assign) const {
    // Nothing is queued for a missing or null key, so assign is not called and the field keeps its
    // value.
    if (!m_Json.contains(key) || m_Json[key].is_null()) return;
    if (!m_Json[key].is_string()) Fail(std::string("'") + key + "' must be a reference \"@path\"");
    std::string s = m_Json[key].get<std::string>();
    if (s.empty() || s[0] != '@') Fail(std::string("'") + key + "' must be a reference \"@path\"");
    if (!g_Context) Fail("references can only be read while a file loads");
    // "@/Root/Pivot" is stored as "/Root/Pivot". The callback runs after the whole tree is built,
    // so whatever it captures by reference must live until then; a field of the component does, a
    // local of LoadFields does not.
    g_Context->refs.push_back({&m_Object, s.substr(1), std::move(assign), Describe(m_File, m_Element, key)});
}

// Registering a name again replaces its factory. The constant result lets the macro call this as
// the initialiser of a namespace-level bool.
bool ComponentRegistry::Register(std::string typeName, Factory factory) {
    Registry()[std::move(typeName)] = std::move(factory);
    return true;
}

// Returns null for an unknown name. The pointer leads into a std::map node, so later registrations
// of other types do not move it.
const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view typeName) {
    auto& r = Registry();
    auto it = r.find(typeName);
    return it == r.end() ? nullptr : &it->second;
}

bool LoadSceneJson(Scene& scene, const nlohmann::json& json, std::string_view fileName) {
    return RunLoad(std::string(fileName), [&](LoadContext& ctx) {
        // Checked inside the build callback, so that RunLoad catches and logs this error like any
        // other.
        if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
            throw SceneFileError(std::string(fileName) + ": a scene file needs an \"objects\" list");
        for (const auto& o : json["objects"]) BuildObject(o, nullptr, &scene, ctx.file, "");
    });
}

bool LoadSceneFile(Scene& scene, std::string_view resourcePath) {
    std::string fileName(resourcePath);
    std::unique_ptr<nlohmann::json> json;
    // Parsing happens before RunLoad, so its errors need their own handler. On success fileName
    // holds the path that was found, which later messages then show.
    try {
        json = ParseFile(resourcePath, fileName);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return false;
    }
    return LoadSceneJson(scene, *json, fileName);
}

Object* LoadObjectJson(const nlohmann::json& json, std::string_view fileName, Object* parent) {
    Object* result = nullptr;
    bool ok = RunLoad(std::string(fileName), [&](LoadContext& ctx) {
        result = BuildObject(json, parent, nullptr, ctx.file, "");
        // BuildObject records only parentless objects in tops. A tree built under a parent is
        // added here, so that "@/..." paths can start from it and RunLoad wakes it.
        if (parent) ctx.tops.push_back(result);
    });
    // After a failure result may point at a destroyed object, so it is handed out only when the
    // load succeeded.
    return ok ? result : nullptr;
}

Object* LoadObjectFile(std::string_view resourcePath, Object* parent) {
    std::string fileName(resourcePath);
    std::unique_ptr<nlohmann::json> json;
    try {
        json = ParseFile(resourcePath, fileName);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
    return LoadObjectJson(*json, fileName, parent);
}

}  // namespace engine
