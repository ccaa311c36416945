#pragma once
// The device's locale as the operating system gives it: the preferred language (an ISO 639 code
// with its country, from the platform backend) turned into the language names the game tests
// for, and the country code of the default locale. Stateless; every call asks the system again.
#include <optional>
#include <string>

class UtilLocale {
public:
    // The device languages the game distinguishes; everything else is Unknown.
    enum class SystemLanguage {
        Korean, English, Japanese, ChineseSimplified, ChineseTraditional, Chinese, Vietnamese, Thai, Russian,
        Indonesian, Spanish, Portuguese, German, Turkish, French, Italian, Unknown,
    };
    struct DeviceLocale {
        std::string language;   // "ko", "zh", ...
        std::string country;    // "KR", "TW", ... ("" when the system gives none)
    };

    static std::optional<DeviceLocale> GetDeviceLocale();    // the first preferred locale, if the system names one
    static std::string GetCountryCode();                     // the country as given ("KR"), or "world" without a locale
    static SystemLanguage GetSystemLanguage();               // the device language
    // The rule itself: "zh" is Simplified with country CN or SG (or script Hans), Traditional with
    // TW, HK or MO (or Hant), plain Chinese otherwise; other codes by their language alone.
    static SystemLanguage SystemLanguageOf(const std::string& language, const std::string& country);
};
