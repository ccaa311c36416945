/*
 * Follows a chosen language from LocalManager to the font and the string of a text component,
 * using the real resource folders. The manager is a singleton, so the fixture creates it for each
 * test and destroys it afterwards. Font tests set the language first, then load fonts, then let a
 * swap walk an object tree. The last two tests read the source string table: one looks up its
 * characters in the fonts, the other compares it with the packed table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/Font.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/ui/Text.h"
#include "src/local/LocalManager.h"
#include "src/local/UIChangeFontChildAll.h"
#include "src/local/UILocalText.h"

namespace {

using Language = LocalManager::Language;

class FontTest : public EngineFixture {
protected:
    LocalManager* local = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        // The roots come before the manager and before any load, since fonts and tables are asked
        // for by names relative to them.
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        local = LocalManager::Instance();
    }
    void TearDown() override {
        LocalManager::ForceDestroy();
        engine::Resources::Main().Reset();
        EngineFixture::TearDown();
    }
    // The one name serves as the object's name and, after the Fonts/ prefix, as the font path, so
    // callers pass it without the folder.
    engine::Text* MakeText(engine::Object* parent, const std::string& font) {
        auto* t = engine::Object::Create(font, parent)->AddComponent<engine::Text>();
        t->SetFont("Fonts/" + font);
        return t;
    }
};

struct SwapCase {
    Language language;
    const char* thin;      // what a text in the base thin font ends up with
    const char* regular;   // and one in the base regular font
};

TEST_F(FontTest, BaseFontsAreSwappedOnlyForJapaneseAndThai) {
    const SwapCase cases[] = {
        {Language::Jp, "Fonts/SpoqaHanSansJP-Thin", "Fonts/SpoqaHanSansJP-Regular"},
        {Language::Th, "Fonts/NotoSansThai-Thin", "Fonts/NotoSansThai-Regular"},
        {Language::Kr, "Fonts/NotoSansCJKkr-Thin", "Fonts/NotoSansCJKkr-Regular"},
        {Language::En, "Fonts/NotoSansCJKkr-Thin", "Fonts/NotoSansCJKkr-Regular"},
        {Language::Cn, "Fonts/NotoSansCJKkr-Thin", "Fonts/NotoSansCJKkr-Regular"},
    };
    for (const auto& c : cases) {
        local->SetCurLanguage(c.language);
        // Loading comes after the language is set, because the swap below depends on which custom
        // fonts are loaded by then. For Th the thin text moves to NotoSansThai-Thin; for En it
        // stays as it was.
        local->LoadFonts();
        engine::Object* root = engine::Object::Create("Screen");
        engine::Text* thin = MakeText(root, "NotoSansCJKkr-Thin");
        engine::Text* regular = MakeText(root, "NotoSansCJKkr-Regular");
        engine::Text* other = MakeText(root, "NotoSans-Regular");
        regular->gameObject().SetActive(false);   // inactive texts are swapped too
        local->ChangeFontIfLoaded(root);
        const char* name = LocalManager::LanguageName(c.language);
        EXPECT_EQ(thin->fontPath(), c.thin) << name;
        EXPECT_EQ(regular->fontPath(), c.regular) << name;
        EXPECT_EQ(other->fontPath(), "Fonts/NotoSans-Regular") << name << ": any other font stays";
        // Each language needs a new tree: a text that has been swapped no longer carries the base
        // font that the swap looks for.
        engine::Object::DestroyImmediate(root);
    }
}

TEST_F(FontTest, ChangeFontChildAllSwapsItsSubtreeWhenCreated) {
    local->SetCurLanguage(Language::Th);
    local->LoadFonts();
    // Without both custom fonts the swap below could not happen, whatever the component does, so
    // the test stops here.
    ASSERT_TRUE(local->customThinFont() && local->customRegularFont());
    engine::Object* root = engine::Object::Create("Row");
    // The row is inactive while it is put together, so the component does not wake on AddComponent
    // and the label is in place when it does. The label stays inactive, which shows that the walk
    // reaches hidden children.
    root->SetActive(false);
    engine::Text* label = MakeText(engine::Object::Create("Inner", root), "NotoSansCJKkr-Regular");
    label->gameObject().SetActive(false);
    auto* swap = root->AddComponent<UIChangeFontChildAll>();
    EXPECT_FALSE(swap->checkFont());
    root->SetActive(true);   // created (woken) now
    EXPECT_TRUE(swap->checkFont());
    EXPECT_EQ(label->fontPath(), "Fonts/NotoSansThai-Regular");
}

TEST_F(FontTest, LocalTextFollowsTheLanguageWithinAFrame) {
    local->SetCurLanguage(Language::Kr);
    local->SetStrings({{{"Idx", 1501}, {"Kr", "설정"}, {"En", "Settings"}}});
    engine::Object* o = engine::Object::Create("Label");
    o->SetActive(false);
    auto* text = o->AddComponent<engine::Text>();
    auto* localText = o->AddComponent<UILocalText>();
    // Set while the object is inactive, so the first text written on waking is already that of key
    // 1501.
    localText->SetId(1501);
    o->SetActive(true);
    EXPECT_EQ(text->text(), "설정");
    local->SetCurLanguage(Language::En);
    // Nothing calls the label after the change: it notices the new language while frames run.
    Frames(2);
    EXPECT_EQ(text->text(), "Settings");
}

// Code points of a UTF-8 text (the table is valid UTF-8; a broken byte shows as U+FFFD).
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: below 0x80 none, 110xxxxx one, 1110xxxx two,
        // 11110xxx three. Any other value, such as a stray continuation byte, gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the string. Only one byte is skipped, so
        // decoding resumes at the very next one.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each later byte adds six more. For EC 84 A4,
        // extra is 2 and the mask 0x0F: 0x0C, then 0x304, then 0xC124, which is the first letter
        // of the Korean text above.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The fonts a language's texts are drawn with: the base fonts, or the swapped ones.
std::vector<std::string> FontsOf(const std::string& column) {
    if (column == "Jp") return {"SpoqaHanSansJP-Regular", "SpoqaHanSansJP-Thin"};
    if (column == "Th") return {"NotoSansThai-Regular", "NotoSansThai-Thin"};
    return {"NotoSansCJKkr-Regular", "NotoSansCJKkr-Thin"};
}

TEST_F(FontTest, EveryTextOfTheTableHasItsGlyphsInItsLanguagesFonts) {
    std::ifstream in(std::string(SHARDLANDS_SOURCE_DIR) + "/content/strings/String.json");
    ASSERT_TRUE(in) << "content/strings/String.json";
    const nlohmann::json table = nlohmann::json::parse(in);
    std::vector<std::string> missing;
    int checked = 0;
    for (int i = 0; i < LocalManager::kLanguageCount; ++i) {
        const std::string column = LocalManager::LanguageName(static_cast<Language>(i));
        for (const std::string& fontName : FontsOf(column)) {
            auto font = engine::Font::Load("Fonts/" + fontName);
            ASSERT_TRUE(font) << fontName;
            for (const auto& row : table) {
                // The contains test has to come first, because a const json object must not be
                // indexed with an absent key.
                if (!row.contains(column) || !row[column].is_string()) continue;
                std::set<char32_t> reported;
                for (char32_t c : CodePoints(row[column].get<std::string>())) {
                    if (c == U'\n' || c == U'\r' || c == U'\t') continue;
                    // Counted once per font, so each character looked up adds two for its
                    // language.
                    ++checked;
                    // The set is new for each row and font, so a glyph missing five times in one
                    // cell is listed once: insert gives true only the first time.
                    if (!font->HasGlyph(c) && reported.insert(c).second) {
                        char code[16];
                        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                        missing.push_back(std::to_string(row.value("Idx", 0)) + " " + column + " " + fontName + " " + code);
                    }
                }
            }
        }
    }
    // Guards against passing on nothing, for example if the column names no longer matched and
    // every row were skipped.
    EXPECT_GT(checked, 10000);
    // The message is put together only when the check fails, so front() is reached only with a
    // list that has entries.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

TEST_F(FontTest, ThePackedTableHoldsEveryRowOfTheSource) {
    std::ifstream in(std::string(SHARDLANDS_SOURCE_DIR) + "/content/strings/String.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    const auto rows = LocalManager::Load("String");
    // Counts are compared first, since the loop below visits only source rows and would not notice
    // extra packed ones.
    ASSERT_EQ(rows.size(), table.size()) << "build shardlands_tables to pack Table/String";
    local->SetStrings(rows);
    for (const auto& row : table)
        for (int i = 0; i < LocalManager::kLanguageCount; ++i) {
            local->SetCurLanguage(static_cast<Language>(i));
            const std::string column = LocalManager::LanguageName(static_cast<Language>(i));
            // An absent column gives an empty string here, so it is treated like an empty cell and
            // both must read as No Text.
            const std::string expected = row.value(column, std::string());
            EXPECT_EQ(local->GetText(row["Idx"].get<int>()), expected.empty() ? "No Text" : expected);
        }
}

}  // namespace
