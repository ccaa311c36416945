#pragma once
// The localisation table and the current language. Every text the player reads is looked up by
// its integer key in the column of the current language; a missing, null or empty text is
// "No Text" and nothing falls back to another language. The language is picked once at start from
// the device (or from `--lang Kr|En|...` on the command line); for Japanese and Thai it loads two
// replacement fonts that screens swap in for the game's two base fonts.
//
// A singleton (SingletonComponent) that lives for the run; the table and fonts stay loaded. Each
// lookup scans the rows from the first: the table is short and lookups happen when screens fill.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "src/services/SingletonComponent.h"
#include "src/data/TableJson.h"
#include "src/local/UtilLocale.h"

namespace engine {
class Font;
class Object;
class Text;
}

class LocalManager : public SingletonComponent<LocalManager> {
    SHARDLANDS_COMPONENT(LocalManager)
public:
    // The languages; the enumerator names are also the table's column names.
    enum class Language { Kr = 0, En, Jp, Cn, Tw, Vn, Th, Ru, Id, It, Pt, Tr, Hi, De, My, Es, Fr };
    static constexpr int kLanguageCount = 17;

    static constexpr const char* ThinFontFile = "NotoSansCJKkr-Thin";
    static constexpr const char* RegularFontFile = "NotoSansCJKkr-Regular";
    static constexpr const char* JapanThinFontFile = "SpoqaHanSansJP-Thin";
    static constexpr const char* JapanRegularFontFile = "SpoqaHanSansJP-Regular";
    static constexpr const char* ThaiThinFontFile = "NotoSansThai-Thin";
    static constexpr const char* ThaiRegularFontFile = "NotoSansThai-Regular";
    static constexpr const char* NoText = "No Text";

    Language curLanguage() const { return m_Language; }
    void SetCurLanguage(Language language) { m_Language = language; }
    bool autoLanguage() const { return m_AutoLanguage; }
    void SetAutoLanguage(bool value) { m_AutoLanguage = value; }
    const std::shared_ptr<engine::Font>& customThinFont() const { return m_CustomThinFont; }
    const std::shared_ptr<engine::Font>& customRegularFont() const { return m_CustomRegularFont; }

    void Init() override;                                          // language (device or command line), table, fonts
    std::string GetText(int id) const;                             // the text of key id in the current language, or "No Text"
    std::string GetTextInEditor(int id);                           // loads the table first when it is empty
    static std::vector<nlohmann::json> Load(const std::string& fileName);   // "Table/<name>" decrypted and parsed; [] (and an error line) on failure
    static std::string LoadTable(const std::string& fileName);     // decrypted text; "" and "not exist file:" when empty; throws when unreadable
    template <class T>
    static TableList<T> LoadRecords(const std::string& fileName);  // the same text as typed records; [] (and an error line) on failure
    void SetStrings(std::vector<nlohmann::json> rows) {
        m_Strings = std::move(rows);
        ++m_StringsVersion;
    }
    int stringsVersion() const { return m_StringsVersion; }  // changes whenever the table is (re)loaded
    const std::vector<nlohmann::json>& strings() const { return m_Strings; }

    void ChangeFontIfLoaded(engine::Text* text) const;             // base font -> the language's font
    void ChangeFontIfLoaded(engine::Object* root) const;           // every text below root, inactive ones included
    void LoadFonts();                                              // the current language's fonts (none for most); swaps the screens made before
    bool fontsChosen() const { return m_FontsChosen; }             // LoadFonts has run: the swap knows what to do

    // Device language: the table of languages with the country rule for "in" and "my".
    static Language GetDeviceLanguage();
    static Language GetDeviceLanguage(UtilLocale::SystemLanguage device, const std::function<std::string()>& countryCode);

    static const char* LanguageName(Language language);            // "Kr", "En", ...
    static std::optional<Language> ParseLanguage(const std::string& name);   // case-insensitive enumerator name
    // "--lang Xx" or "--lang=Xx" among the command line's extra arguments; an unknown name is a warning.
    static std::optional<Language> LanguageFromArgs(const std::vector<std::string>& args);
    static void SetLanguageOverride(std::optional<Language> language);  // wins over the device in Init
    static std::optional<Language> languageOverride();

    void LoadFields(const engine::SceneReader& reader) override;   // "autoLanguage", "language"

private:
    std::vector<nlohmann::json> m_Strings;
    int m_StringsVersion = 0;
    Language m_Language = Language::En;
    bool m_AutoLanguage = true;
    bool m_FontsChosen = false;
    std::shared_ptr<engine::Font> m_CustomThinFont;
    std::shared_ptr<engine::Font> m_CustomRegularFont;
};

template <class T>
TableList<T> LocalManager::LoadRecords(const std::string& fileName) {
    try {
        const std::string text = LoadTable(fileName);
        return text.empty() ? TableList<T>{} : TableJson::ParseRows<T>(text);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(e.what()) + " FileName:" + fileName);
        return {};
    }
}
