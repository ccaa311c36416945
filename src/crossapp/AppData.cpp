#include "src/crossapp/AppData.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace CrossApp {

// Accepts exactly 33 characters, each an ASCII letter, a digit or '-'. The explicit ranges keep
// the result independent of the locale.
bool IsValidFileId(const std::string& fileId) {
    if (fileId.size() != 33) return false;
    for (char c : fileId) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
    }
    return true;
}

namespace {
// A string member, or nothing when it is missing or not a string.
bool ReadString(const nlohmann::json& o, const char* key, std::string& out) {
    // On failure out keeps its old value, so callers must go by the result and not by the string.
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Stops at the first field that fails, which can leave the earlier ones filled in; callers discard
// the whole object then.
bool ReadCommon(const nlohmann::json& o, std::string& package, std::string& title, std::string& icon, std::string& localName) {
    return o.is_object() && ReadString(o, "package", package) && ReadString(o, "title", title) && ReadString(o, "icon", icon) &&
           ReadString(o, "iconLocalFileName", localName);
}

// An optional object of texts by language; members that are not strings are left out.
void ReadTexts(const nlohmann::json& o, const char* key, Texts& out) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_object()) return;
    for (auto m = it->begin(); m != it->end(); ++m)
        if (m.value().is_string()) out[m.key()] = m.value().get<std::string>();
}

std::optional<AppData> Fail(std::string* error, const std::string& why) {
    // The error pointer is optional, and it is written only on failure, so a success leaves any
    // old text in it.
    if (error) *error = why;
    return std::nullopt;
}
}  // namespace

std::optional<AppData> ParseAppData(const std::string& text, std::string* error) {
    nlohmann::json json = engine::ParseJsonOrDiscarded(text);
    if (json.is_discarded()) return Fail(error, "the list is not JSON (or nests too deep)");
    return ParseAppData(json, error);
}

std::optional<AppData> ParseAppData(const nlohmann::json& json, std::string* error) {
    if (!json.is_object()) return Fail(error, "the list is not a JSON object");
    AppData data;
    auto ver = json.find("ver");
    if (ver == json.end() || !ver->is_number_integer() || ver->get<int64_t>() < 0 || ver->get<int64_t>() > INT32_MAX)
        return Fail(error, "the list has no whole version number");
    data.ver = static_cast<int>(ver->get<int64_t>());
    auto main = json.find("mainData");
    if (main == json.end() || !ReadCommon(*main, data.mainData.package, data.mainData.title, data.mainData.icon, data.mainData.iconLocalFileName) ||
        !ReadString(*main, "desc", data.mainData.desc))
        return Fail(error, "the list's featured app is missing or incomplete");
    ReadTexts(*main, "titles", data.mainData.titles);
    ReadTexts(*main, "descs", data.mainData.descs);
    auto normal = json.find("normalDatas");
    if (normal != json.end() && !normal->is_array()) return Fail(error, "the list's further apps are not a list");
    if (normal != json.end()) {
        if (normal->size() > AppData::kMaxApps)
            engine::Log::Warning("more games: the list has " + std::to_string(normal->size()) + " further apps; only the first " +
                                 std::to_string(AppData::kMaxApps) + " are shown");
        size_t index = 0;
        for (const auto& entry : *normal) {
            if (data.normalDatas.size() >= AppData::kMaxApps) break;
            NormalData n;
            const auto flag = entry.is_object() ? entry.find("newUpdate") : entry.end();
            const bool flagOk = entry.is_object() && (flag == entry.end() || flag->is_boolean());
            if (!ReadCommon(entry, n.package, n.title, n.icon, n.iconLocalFileName) || !flagOk) {
                engine::Log::Warning("more games: further app " + std::to_string(index) + " of the list is incomplete and left out");
            } else {
                n.newUpdate = flag != entry.end() && flag->get<bool>();
                ReadTexts(entry, "titles", n.titles);
                data.normalDatas.push_back(std::move(n));
            }
            ++index;
        }
    }
    return data;
}

const std::string& InLanguage(const std::string& text, const Texts& texts, const std::string& language) {
    auto it = texts.find(language);
    return it != texts.end() && !it->second.empty() ? it->second : text;
}

nlohmann::json ToJson(const AppData& data) {
    nlohmann::json normal = nlohmann::json::array();
    for (const auto& n : data.normalDatas) {
        nlohmann::json row = {{"package", n.package}, {"title", n.title}, {"icon", n.icon}, {"iconLocalFileName", n.iconLocalFileName},
                              {"newUpdate", n.newUpdate}};
        if (!n.titles.empty()) row["titles"] = n.titles;
        normal.push_back(std::move(row));
    }
    const MainData& m = data.mainData;
    nlohmann::json main = {{"package", m.package}, {"title", m.title}, {"desc", m.desc}, {"icon", m.icon}, {"iconLocalFileName", m.iconLocalFileName}};
    if (!m.titles.empty()) main["titles"] = m.titles;
    if (!m.descs.empty()) main["descs"] = m.descs;
    return {{"ver", data.ver}, {"mainData", main}, {"normalDatas", normal}};
}

}  // namespace CrossApp
