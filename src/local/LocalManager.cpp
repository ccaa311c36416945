/*
 * Chooses the language, loads the text table and answers look-ups from it in memory. Init fixes
 * the order: the language first, since both the column read and the fonts depend on it, then the
 * strings, then the fonts. A table that cannot be parsed is logged and leaves an empty list, and
 * GetText then returns NoText rather than failing. The custom fonts work as a pair; until both are
 * loaded, the font swap leaves texts as they are. A program-wide override set before Init beats
 * the command line and the device.
 */
#include "src/local/LocalManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "src/local/UIChangeFontChildAll.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"
#include "src/data/TableManager.h"

namespace {

// LanguageName indexes this list by enumerator value, so it must keep the enumerators' order. The
// names are also the table's column names and the values accepted by --lang.
constexpr const char* kLanguageNames[LocalManager::kLanguageCount] = {"Kr", "En", "Jp", "Cn", "Tw", "Vn", "Th", "Ru", "Id",
                                                                     "It", "Pt", "Tr", "Hi", "De", "My", "Es", "Fr"};

// One value for the whole program, created on first use, so it can be set before a manager exists.
std::optional<LocalManager::Language>& Override() {
    static std::optional<LocalManager::Language> value;
    return value;
}

std::string FontNameOf(const std::string& resourcePath) {
    const size_t slash = resourcePath.rfind('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

std::string Lower(std::string s) {
    // tolower is undefined for most negative values, which a plain char can hold, hence the
    // unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

void LocalManager::Init() {
    // Order of choice: the override, then --lang, then the device. With m_AutoLanguage off, the
    // language already set stays.
    if (m_AutoLanguage) {
        std::optional<Language> chosen = Override();
        if (!chosen && engine::Application::HasCurrent())
            chosen = LanguageFromArgs(engine::Application::Current().options().extra);
        m_Language = chosen ? *chosen : GetDeviceLanguage();
    }
    m_Strings = Load("String");
    ++m_StringsVersion;
    LoadFonts();
    engine::Log::Info(std::string("Language: ") + LanguageName(m_Language) + ", " + std::to_string(m_Strings.size()) + " texts");
}

void LocalManager::LoadFonts() {
    // Cleared first so that a second Init under another language does not keep the old language's
    // pair.
    m_CustomThinFont.reset();
    m_CustomRegularFont.reset();
    m_FontsChosen = true;
    const char* thin = nullptr;
    const char* regular = nullptr;
    if (m_Language == Language::Th) thin = ThaiThinFontFile, regular = ThaiRegularFontFile;
    else if (m_Language == Language::Jp) thin = JapanThinFontFile, regular = JapanRegularFontFile;
    if (thin) {
        // A font that fails to load ends here quietly: the swap needs both fonts.
        m_CustomThinFont = engine::Font::Load(std::string("Fonts/") + thin);
        if (m_CustomThinFont) m_CustomRegularFont = engine::Font::Load(std::string("Fonts/") + regular);
    }
    // Screens made before the fonts were chosen (all of them are built before the strings load)
    // swap now; later ones swap when they are created.
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine::Current().scenes().ForEachRoot([](engine::Object& root) {
        for (UIChangeFontChildAll* swap : root.GetComponentsInChildren<UIChangeFontChildAll>(true)) swap->Apply();
    });
}

// Scans the rows in order, comparing Idx as a 64-bit number so that a large one cannot wrap onto
// id. A matching row without the language's column is passed over and the search goes on, while a
// null or empty text ends it with NoText.
std::string LocalManager::GetText(int id) const {
    const char* column = LanguageName(m_Language);
    for (const nlohmann::json& row : m_Strings) {
        if (!row.is_object()) continue;
        auto idx = row.find("Idx");
        if (idx == row.end() || !idx->is_number_integer() || idx->get<int64_t>() != id) continue;
        auto text = row.find(column);
        if (text == row.end()) continue;
        if (text->is_null()) return NoText;
        // A bare number or other JSON value is written out as JSON, so 5 becomes "5".
        std::string s = text->is_string() ? text->get<std::string>() : text->dump();
        return s.empty() ? std::string(NoText) : s;
    }
    return NoText;
}

std::string LocalManager::GetTextInEditor(int id) {
    // Loads on demand when Init has not run; a load that yields nothing is tried again on the next
    // call.
    if (m_Strings.empty()) {
        m_Strings = Load("String");
        ++m_StringsVersion;
    }
    return GetText(id);
}

std::string LocalManager::LoadTable(const std::string& fileName) {
    return TableManager::LoadTable(fileName);   // the localisation table is packed like the game tables
}

std::vector<nlohmann::json> LocalManager::Load(const std::string& fileName) {
    try {
        const std::string text = LoadTable(fileName);
        // An empty text gives no rows, without the parse error it would otherwise log.
        if (text.empty()) return {};
        nlohmann::json parsed = engine::ParseJson(text);
        if (!parsed.is_array()) throw std::runtime_error("the table is not a JSON array");
        std::vector<nlohmann::json> rows;
        rows.reserve(parsed.size());
        for (auto& row : parsed) rows.push_back(std::move(row));
        return rows;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(e.what()) + " FileName:" + fileName);
        return {};
    }
}

void LocalManager::ChangeFontIfLoaded(engine::Text* text) const {
    if (!text || !m_CustomThinFont || !m_CustomRegularFont) return;
    // Only the name after the last slash is compared, so the font's folder does not matter.
    const std::string name = FontNameOf(text->fontPath());
    if (name == ThinFontFile) text->SetFont("Fonts/" + m_CustomThinFont->name());
    else if (name == RegularFontFile) text->SetFont("Fonts/" + m_CustomRegularFont->name());
}

void LocalManager::ChangeFontIfLoaded(engine::Object* root) const {
    if (!root || !m_CustomThinFont || !m_CustomRegularFont) return;
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) ChangeFontIfLoaded(text);
}

LocalManager::Language LocalManager::GetDeviceLanguage() {
    // The country code is passed as a function so that it is looked up only when the system
    // language decides nothing.
    return GetDeviceLanguage(UtilLocale::GetSystemLanguage(), [] { return UtilLocale::GetCountryCode(); });
}

LocalManager::Language LocalManager::GetDeviceLanguage(UtilLocale::SystemLanguage device,
                                                       const std::function<std::string()>& countryCode) {
    using SL = UtilLocale::SystemLanguage;
    // Tested in this order; the enumerator values are not in the same order.
    static const std::pair<SL, Language> kTable[] = {
        {SL::Korean, Language::Kr},     {SL::English, Language::En},   {SL::Japanese, Language::Jp},
        {SL::ChineseSimplified, Language::Cn}, {SL::ChineseTraditional, Language::Tw}, {SL::Vietnamese, Language::Vn},
        {SL::Thai, Language::Th},       {SL::Russian, Language::Ru},   {SL::Indonesian, Language::Id},
        {SL::Spanish, Language::Es},    {SL::Portuguese, Language::Pt}, {SL::German, Language::De},
        {SL::Turkish, Language::Tr},    {SL::French, Language::Fr},    {SL::Italian, Language::It},
    };
    for (const auto& [system, language] : kTable)
        if (device == system) return language;
    try {
        // Reached for system languages outside the table. "IN" becomes "in" and picks Hi; an empty
        // function gives "world", which falls through to En, as does a look-up that throws.
        const std::string country = Lower(countryCode ? countryCode() : std::string("world"));
        if (country == "in") return Language::Hi;
        if (country == "my") return Language::My;
        return Language::En;
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("country code: ") + e.what());
        return Language::En;
    }
}

const char* LocalManager::LanguageName(Language language) {
    const int i = static_cast<int>(language);
    // A value outside the enumerators falls back to "En" rather than reading past the list.
    return i >= 0 && i < kLanguageCount ? kLanguageNames[i] : "En";
}

std::optional<LocalManager::Language> LocalManager::ParseLanguage(const std::string& name) {
    const std::string wanted = Lower(name);
    for (int i = 0; i < kLanguageCount; ++i)
        if (Lower(kLanguageNames[i]) == wanted) return static_cast<Language>(i);
    return std::nullopt;
}

std::optional<LocalManager::Language> LocalManager::LanguageFromArgs(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string value;
        // Both "--lang th" and "--lang=th" work. The first one with a value decides, even if that
        // value is unknown; a "--lang" at the very end has no value and is ignored.
        if (args[i] == "--lang" && i + 1 < args.size()) value = args[i + 1];
        else if (args[i].rfind("--lang=", 0) == 0) value = args[i].substr(7);
        else continue;
        if (auto language = ParseLanguage(value)) return language;
        engine::Log::Warning("--lang: unknown language \"" + value + "\" (Kr, En, Jp, Cn, Tw, Vn, Th, Ru, Id, It, Pt, Tr, Hi, De, My, Es, Fr)");
        return std::nullopt;
    }
    return std::nullopt;
}

void LocalManager::SetLanguageOverride(std::optional<Language> language) { Override() = language; }

std::optional<LocalManager::Language> LocalManager::languageOverride() { return Override(); }

void LocalManager::LoadFields(const engine::SceneReader& reader) {
    // With this on, Init replaces the language read below.
    m_AutoLanguage = reader.Bool("autoLanguage", m_AutoLanguage);
    if (reader.Has("language")) {
        auto language = ParseLanguage(reader.String("language"));
        if (!language) reader.Fail("unknown language \"" + reader.String("language") + "\"");
        m_Language = *language;
    }
}

SHARDLANDS_REGISTER_COMPONENT(LocalManager)
