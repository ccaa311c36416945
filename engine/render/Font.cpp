#include "engine/render/Font.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Font>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> cache;
    return cache;
}

std::string NameOf(std::string_view resourcePath) {
    // Only the part after the last slash counts, so Fonts/NotoSansCJKkr-Regular becomes
    // NotoSansCJKkr-Regular, and paths that differ only in folder share one font.
    const size_t slash = resourcePath.rfind('/');
    return std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

// Builds one font from the manifest, then its fallbacks; `loading` breaks cycles in the chains.
std::shared_ptr<Font> Build(const std::string& name, const nlohmann::json* manifest, std::set<std::string>& loading) {
    if (auto it = Cache().find(name); it != Cache().end()) return it->second;
    std::shared_ptr<Font> font;
    std::vector<std::string> fallbackNames;
    if (manifest && manifest->contains(name)) {
        const nlohmann::json& entry = (*manifest)[name];
        std::string file;
        // The first listed path that exists wins, so the manifest's order is the order of
        // preference.
        for (const auto& candidate : entry.value("files", nlohmann::json::array()))
            if (candidate.is_string() && std::filesystem::exists(candidate.get<std::string>())) {
                file = candidate.get<std::string>();
                break;
            }
        if (file.empty()) {
            Log::Error("Fonts: none of the files of '" + name + "' exists on this machine");
            return nullptr;
        }
        font = std::make_shared<Font>(name, file, entry.value("face", 0), entry.value("script", std::string()));
        for (const auto& f : entry.value("fallbacks", nlohmann::json::array()))
            if (f.is_string()) fallbackNames.push_back(f.get<std::string>());
    } else if (auto file = Resources::Main().Find("Fonts/" + name, {".ttf", ".otf", ".ttc"})) {
        font = std::make_shared<Font>(name, file->string(), 0, "");
    } else {
        Log::Error("Fonts: no font named '" + name + "' in the manifest or the resources");
        return nullptr;
    }
    // Cached before the fallbacks are built, because a fallback that names this font again must
    // find it here to point back to it.
    Cache()[name] = font;
    loading.insert(name);
    std::vector<Font::Fallback> chain;
    for (const std::string& fb : fallbackNames) {
        // Tested before calling Build, which would return the cached font as an owning link and
        // close a cycle. When A and B fall back on each other, loading A gives A an owned B, and B
        // a weak link to A.
        if (loading.count(fb)) {
            // A fallback already being built higher up, which owns this font: point back to it.
            if (auto it = Cache().find(fb); it != Cache().end()) chain.push_back({nullptr, it->second});
            continue;
        }
        // A fallback that cannot be built is left out, and the font still loads without it.
        if (auto f = Build(fb, manifest, loading)) chain.push_back({f, {}});
    }
    loading.erase(name);
    font->SetFallbacks(std::move(chain));
    return font;
}

}  // namespace

std::shared_ptr<Font> Font::Load(std::string_view resourcePath) {
    const std::string name = NameOf(resourcePath);
    if (auto it = Cache().find(name); it != Cache().end()) return it->second;
    std::optional<nlohmann::json> manifest;
    if (auto text = Resources::Main().LoadText("Fonts/fonts")) {
        auto parsed = ParseJsonOrDiscarded(*text);
        if (parsed.is_discarded() || !parsed.contains("fonts"))
            Log::Error("Fonts: the font manifest Fonts/fonts is not valid JSON with a \"fonts\" object");
        else
            manifest = parsed["fonts"];
    }
    std::set<std::string> loading;
    return Build(name, manifest ? &*manifest : nullptr, loading);
}

// Fonts still held elsewhere live on, but back links to fonts that only the cache kept alive then
// yield nothing.
void Font::ClearCache() { Cache().clear(); }

std::vector<std::string> Font::MissingFiles() {
    const auto text = Resources::Main().LoadText("Fonts/fonts");
    if (!text) return {"Fonts/fonts"};
    const auto parsed = ParseJsonOrDiscarded(*text);
    if (parsed.is_discarded() || !parsed.contains("fonts") || !parsed["fonts"].is_object()) return {"Fonts/fonts"};
    std::vector<std::string> missing;
    for (const auto& [name, entry] : parsed["fonts"].items()) {
        if (!entry.is_object()) continue;
        const auto files = entry.value("files", nlohmann::json::array());
        bool readable = false;
        for (const auto& f : files)
            if (f.is_string() && std::ifstream(f.get<std::string>(), std::ios::binary).good()) readable = true;
        if (readable) continue;
        const std::string first = !files.empty() && files[0].is_string() ? files[0].get<std::string>() : name;
        if (std::find(missing.begin(), missing.end(), first) == missing.end()) missing.push_back(first);
    }
    return missing;
}

Font::Font(std::string name, std::string file, int faceIndex, std::string script)
    : m_Name(std::move(name)), m_File(std::move(file)), m_FaceIndex(faceIndex), m_Script(std::move(script)) {}

std::vector<std::shared_ptr<Font>> Font::fallbacks() const {
    std::vector<std::shared_ptr<Font>> out;
    for (const auto& link : m_Fallbacks)
        if (auto f = link.Get()) out.push_back(std::move(f));
    return out;
}

const Font* Font::FontFor(char32_t c) const {
    if (HasGlyphOwn(c)) return this;
    // Asks each link for its own glyphs only and does not follow that font's own chain, so fonts
    // that fall back on each other cannot recurse forever.
    for (const auto& link : m_Fallbacks)
        if (auto f = link.Get(); f && f->HasGlyphOwn(c)) return f.get();   // kept alive by the chain or the cache
    return this;
}

bool Font::HasGlyph(char32_t c) const {
    if (HasGlyphOwn(c)) return true;
    for (const auto& link : m_Fallbacks)
        if (auto f = link.Get(); f && f->HasGlyphOwn(c)) return true;
    return false;
}

}  // namespace engine
