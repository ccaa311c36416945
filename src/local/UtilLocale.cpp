/*
 * Takes the first of the platform backend's preferred locales and derives from it either a country
 * code or a SystemLanguage. Both getters go through GetDeviceLocale and have an answer ready when
 * there is no locale: "world" and Unknown. SystemLanguageOf works from its two arguments alone, so
 * it can be called with chosen codes, without a device.
 */
#include "src/local/UtilLocale.h"

#include <algorithm>
#include <cctype>

#include "engine/backend/Backend.h"
#include "engine/core/Log.h"

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

std::optional<UtilLocale::DeviceLocale> UtilLocale::GetDeviceLocale() {
    const std::vector<engine::DeviceLocale> locales = engine::Backend::Get().PreferredLocales();
    if (locales.empty()) return std::nullopt;
    return DeviceLocale{locales.front().language, locales.front().country};
}

std::string UtilLocale::GetCountryCode() {
    auto locale = GetDeviceLocale();
    if (!locale) {
        engine::Log::Info("locale null");
        return "world";
    }
    // A locale that has a language but no country also ends as "world", so callers do not get an
    // empty code.
    if (locale->country.empty()) {
        engine::Log::Info("locale null");
        return "world";
    }
    engine::Log::Info("Device lang: " + locale->country);
    return locale->country;
}

UtilLocale::SystemLanguage UtilLocale::GetSystemLanguage() {
    auto locale = GetDeviceLocale();
    if (!locale) return SystemLanguage::Unknown;
    return SystemLanguageOf(locale->language, locale->country);
}

UtilLocale::SystemLanguage UtilLocale::SystemLanguageOf(const std::string& languageCode, const std::string& countryCode) {
    std::string language = Lower(languageCode);
    const std::string country = Lower(countryCode);
    std::string script;
    // "zh-Hant" / "zh_Hans": a script after the language.
    if (size_t sep = language.find_first_of("-_"); sep != std::string::npos) {
        // The part after the separator is used only for Chinese: "pt-BR" splits into "pt" and
        // "br", and "pt" alone picks the table entry.
        script = language.substr(sep + 1);
        language = language.substr(0, sep);
    }
    if (language == "zh") {
        // The order decides when script and country disagree: "zh-Hans" with country TW is
        // Simplified because this test comes first.
        if (script == "hans" || country == "cn" || country == "sg") return SystemLanguage::ChineseSimplified;
        if (script == "hant" || country == "tw" || country == "hk" || country == "mo") return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    // Indonesian has two entries because "in" is the older ISO 639 code for what is now "id".
    static const Entry kLanguages[] = {
        {"ko", SystemLanguage::Korean},     {"en", SystemLanguage::English},    {"ja", SystemLanguage::Japanese},
        {"vi", SystemLanguage::Vietnamese}, {"th", SystemLanguage::Thai},       {"ru", SystemLanguage::Russian},
        {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"es", SystemLanguage::Spanish},
        {"pt", SystemLanguage::Portuguese}, {"de", SystemLanguage::German},     {"tr", SystemLanguage::Turkish},
        {"fr", SystemLanguage::French},     {"it", SystemLanguage::Italian},
    };
    for (const Entry& e : kLanguages)
        if (language == e.code) return e.language;
    return SystemLanguage::Unknown;
}
