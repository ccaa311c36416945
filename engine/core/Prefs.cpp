/*
 * Preferences live in one JSON object in memory, read from disk on the first access and again
 * after a reload. Getters look up a key and check its type, returning the fallback when either
 * does not fit. Each change updates the object and then rewrites the whole file, so memory and
 * disk move together.
 */
#include "engine/core/Prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/res/Resources.h"

namespace engine {
namespace {
struct PrefsStore {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};
PrefsStore& Store() {
    static PrefsStore s;
    if (!s.loaded) {
        // Set before reading, so a missing or broken file is tried once and not on every access.
        s.loaded = true;
        s.values = nlohmann::json::object();
        if (auto text = ReadFileText(Paths::PreferencesFile())) {
            auto parsed = ParseJsonOrDiscarded(*text);
            // Only an object is accepted: the setters index by key, which throws on a list or a
            // plain value.
            if (parsed.is_object()) s.values = std::move(parsed);
            else Log::Warning("preferences file is broken; starting with empty preferences");
        }
    }
    return s;
}
void Flush() { WriteFileAtomic(Paths::PreferencesFile(), Store().values.dump(1)); }
const nlohmann::json* Find(std::string_view key) {
    auto& v = Store().values;
    auto it = v.find(std::string(key));
    return it == v.end() ? nullptr : &*it;
}
}  // namespace

int Prefs::GetInt(std::string_view key, int fallback) {
    auto* j = Find(key);
    return j && j->is_number_integer() ? j->get<int>() : fallback;
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    auto* j = Find(key);
    // Whole numbers count too: 3 stored by SetInt reads here as 3.0, while GetInt gives its
    // fallback for a stored 3.0.
    return j && j->is_number() ? j->get<float>() : fallback;
}
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    auto* j = Find(key);
    return j && j->is_string() ? j->get<std::string>() : std::string(fallback);
}
void Prefs::SetInt(std::string_view key, int value) {
    Store().values[std::string(key)] = value;
    Flush();
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store().values[std::string(key)] = static_cast<double>(value);
    Flush();
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().values[std::string(key)] = std::string(value);
    Flush();
}
bool Prefs::HasKey(std::string_view key) { return Find(key) != nullptr; }
void Prefs::DeleteKey(std::string_view key) {
    Store().values.erase(std::string(key));
    Flush();
}
void Prefs::DeleteAll() {
    Store().values = nlohmann::json::object();
    Flush();
}
// Nothing is read yet; the next access loads the file from whatever data folder is then in use.
void Prefs::Reload() { Store().loaded = false; }

}  // namespace engine
