/*
 * Covers how a language is chosen and how a key becomes a string. The choice goes from locale
 * codes to a system language and from there to a Language, with the country as fallback, while a
 * command line value can name one directly. Lookups run on rows handed to SetStrings; the loading
 * tests write encrypted tables to a temporary folder and read them through the resource roots.
 * LocalManager and those roots are shared state, so the fixtures that use them clear them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/support/EngineFixture.h"
#include "src/data/TBCommon.h"
#include "src/local/LocalManager.h"
#include "src/local/UtilLocal.h"
#include "src/local/UILocalText.h"
#include "src/local/UtilLocale.h"
#include "src/user/UtilCryption.h"

namespace {

using Language = LocalManager::Language;
using SL = UtilLocale::SystemLanguage;

// One device setting and the language it must give. The name becomes part of the test's name, so
// it must be unique and hold only letters, digits and underscores.
struct DeviceCase {
    const char* name;
    SL device;
    const char* country;
    Language expected;
};

class DeviceLanguageTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceLanguageTest, PicksTheLanguageOrTheCountryFallback) {
    const DeviceCase& c = GetParam();
    // The country is passed as a callable, not a string, so the lookup itself can fail by
    // throwing, as a later test makes it do.
    EXPECT_EQ(LocalManager::GetDeviceLanguage(c.device, [&] { return std::string(c.country); }), c.expected);
}

// A language with its own entry wins over the country: English in India stays En. Unknown and
// plain Chinese have none, so the country decides: MY gives My, IN or in gives Hi, while NL or
// world ends in En.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceLanguageTest,
    ::testing::Values(DeviceCase{"Korean", SL::Korean, "KR", Language::Kr}, DeviceCase{"English", SL::English, "US", Language::En},
                      DeviceCase{"Japanese", SL::Japanese, "JP", Language::Jp},
                      DeviceCase{"Simplified", SL::ChineseSimplified, "CN", Language::Cn},
                      DeviceCase{"Traditional", SL::ChineseTraditional, "TW", Language::Tw},
                      DeviceCase{"Vietnamese", SL::Vietnamese, "VN", Language::Vn}, DeviceCase{"Thai", SL::Thai, "TH", Language::Th},
                      DeviceCase{"Russian", SL::Russian, "RU", Language::Ru},
                      DeviceCase{"Indonesian", SL::Indonesian, "ID", Language::Id},
                      DeviceCase{"SpanishIs15", SL::Spanish, "ES", Language::Es},
                      DeviceCase{"PortugueseIs10", SL::Portuguese, "BR", Language::Pt},
                      DeviceCase{"GermanIs13", SL::German, "DE", Language::De}, DeviceCase{"TurkishIs11", SL::Turkish, "TR", Language::Tr},
                      DeviceCase{"FrenchIs16", SL::French, "FR", Language::Fr}, DeviceCase{"ItalianIs9", SL::Italian, "IT", Language::It},
                      DeviceCase{"OtherInMalaysia", SL::Unknown, "MY", Language::My},
                      DeviceCase{"OtherInIndia", SL::Unknown, "IN", Language::Hi},
                      DeviceCase{"OtherLowerCaseIndia", SL::Unknown, "in", Language::Hi},
                      DeviceCase{"OtherElsewhere", SL::Unknown, "NL", Language::En},
                      DeviceCase{"OtherWithoutLocale", SL::Unknown, "world", Language::En},
                      DeviceCase{"PlainChineseFallsToTheCountry", SL::Chinese, "MY", Language::My},
                      DeviceCase{"EnglishInIndiaStaysEnglish", SL::English, "IN", Language::En}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Pins the numbers behind the names. They do not follow the order of the rows above, and other
// tests turn an int into a Language by a cast.
TEST(DeviceLanguage, EnumeratorValuesAreTheTablesNotTheTestOrder) {
    EXPECT_EQ(static_cast<int>(Language::Es), 15);
    EXPECT_EQ(static_cast<int>(Language::Pt), 10);
    EXPECT_EQ(static_cast<int>(Language::De), 13);
    EXPECT_EQ(static_cast<int>(Language::Tr), 11);
    EXPECT_EQ(static_cast<int>(Language::Fr), 16);
    EXPECT_EQ(static_cast<int>(Language::It), 9);
    EXPECT_EQ(static_cast<int>(Language::Hi), 12);
    EXPECT_EQ(static_cast<int>(Language::My), 14);
}

TEST(DeviceLanguage, AFailingCountryLookupGivesEnglish) {
    engine::Log::SetQuiet(true);
    // The exception must not leave GetDeviceLanguage; a failed lookup ends in English, just as a
    // country without an entry does.
    EXPECT_EQ(LocalManager::GetDeviceLanguage(SL::Unknown, []() -> std::string { throw std::runtime_error("no bridge"); }),
              Language::En);
    // Quiet is a switch on the shared log, so it is turned back for the tests that follow.
    engine::Log::SetQuiet(false);
}

struct LocaleCase {
    const char* language;
    const char* country;
    SL expected;
};

TEST(DeviceLanguage, SystemLanguageFromTheLocaleCodes) {
    // For zh the region or script picks the variant: CN and SG give simplified, TW and HK
    // traditional, and a Hans or Hant tag does so without a country. With neither it stays plain
    // Chinese. Case does not matter, so DE with at is German.
    const LocaleCase cases[] = {
        {"ko", "KR", SL::Korean},          {"en", "GB", SL::English},           {"ja", "", SL::Japanese},
        {"zh", "CN", SL::ChineseSimplified}, {"zh", "SG", SL::ChineseSimplified}, {"zh", "TW", SL::ChineseTraditional},
        {"zh", "HK", SL::ChineseTraditional}, {"zh_Hant", "", SL::ChineseTraditional}, {"zh-Hans", "", SL::ChineseSimplified},
        {"zh", "", SL::Chinese},           {"pt", "BR", SL::Portuguese},        {"ms", "MY", SL::Unknown},
        {"hi", "IN", SL::Unknown},         {"C", "", SL::Unknown},              {"DE", "at", SL::German},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtilLocale::SystemLanguageOf(c.language, c.country), c.expected) << c.language << "_" << c.country;
}

TEST(DeviceLanguage, CommandLineOverride) {
    engine::Log::SetQuiet(true);
    // The value may be the next argument or follow an equals sign, and its case is ignored, so th
    // gives Th. An unknown name, a flag without a value and no flag at all give nullopt, which is
    // distinct from every language.
    EXPECT_EQ(LocalManager::LanguageFromArgs({"--lang", "Jp"}), Language::Jp);
    EXPECT_EQ(LocalManager::LanguageFromArgs({"--fast", "--lang=th"}), Language::Th);
    EXPECT_EQ(LocalManager::LanguageFromArgs({"--lang", "Klingon"}), std::nullopt);
    EXPECT_EQ(LocalManager::LanguageFromArgs({"--lang"}), std::nullopt);
    EXPECT_EQ(LocalManager::LanguageFromArgs({}), std::nullopt);
    engine::Log::SetQuiet(false);
}

class TextLookupTest : public EngineFixture {
protected:
    LocalManager* local = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        local = LocalManager::Instance();
        local->SetCurLanguage(Language::En);
        // A row counts only if its Idx is a matching integer and it has a column for the current
        // language. The order of rows with the same key is therefore part of the test.
        local->SetStrings({
            {{"Idx", 1}, {"Kr", "하나"}, {"En", "one"}},
            {{"Kr", "no key"}, {"En", "no key"}},
            {{"Idx", 2}, {"Kr", "둘"}},                         // no En column: a later row with the key is used
            {{"Idx", 2}, {"En", "two, second row"}},
            {{"Idx", 3}, {"En", ""}},                           // the first row with the column wins, even empty
            {{"Idx", 3}, {"En", "three, never read"}},
            {{"Idx", 4}, {"En", nullptr}},
            {{"Idx", 5}, {"En", "{0} coins, {1} left"}},
            {{"Idx", 6}, {"En", "broken {"}},
            {{"Idx", "7"}, {"En", "a text key is not an integer"}},
        });
    }
    void TearDown() override {
        LocalManager::ForceDestroy();
        EngineFixture::TearDown();
    }
};

TEST_F(TextLookupTest, NoTextRules) {
    struct Case {
        int id;
        Language language;
        const char* expected;
    } cases[] = {
        {1, Language::En, "one"},           {1, Language::Kr, "하나"},
        {1, Language::Jp, "No Text"},        // no fallback to another language
        {2, Language::En, "two, second row"}, {2, Language::Kr, "둘"},
        {3, Language::En, "No Text"},        {4, Language::En, "No Text"},
        {7, Language::En, "No Text"},        {99, Language::En, "No Text"},
    };
    // Key 3 in En gives No Text because the empty string found first is replaced, not skipped. Key
    // 4 gets there through null, and key 7 because its Idx is text.
    for (const auto& c : cases) {
        local->SetCurLanguage(c.language);
        EXPECT_EQ(local->GetText(c.id), c.expected) << "key " << c.id << " in " << LocalManager::LanguageName(c.language);
        // The shortcut takes no language, so it must follow the manager's current one to give the
        // same answer.
        EXPECT_EQ(UtilLocal::Get(c.id), c.expected);
    }
}

TEST_F(TextLookupTest, ALabelWokenBeforeTheStringsWritesItselfOnceTheyArrive) {
    // Drops the fixture's rows before the label exists, so its first write finds no text.
    local->SetStrings({});
    engine::Object* label = engine::Object::Create("Label");
    auto* text = label->AddComponent<engine::Text>();
    label->AddComponent<UILocalText>();  // key 1 unless a layout says otherwise
    EXPECT_EQ(text->text(), "No Text");
    local->SetStrings({{{"Idx", 1}, {"En", "one"}}});
    // One frame must be enough for the label to try again, as nothing else prompts it.
    Frames(1);
    EXPECT_EQ(text->text(), "one");
}

TEST_F(TextLookupTest, FormattedTextsAndTheirFailures) {
    EXPECT_EQ(UtilLocal::Get(5, {300, 2}), "300 coins, 2 left");
    EXPECT_EQ(UtilLocal::Get(99, {300}), "No Text") << "a key without text has nothing to format";
    EXPECT_EQ(UtilLocal::Get(1, {1, 2, 3}), "one") << "extra arguments are ignored";
    // Starts the count afresh: the first failure below must leave one line and the second bring
    // the total to two.
    engine::Log::ClearErrors();
    // The template asks for argument 1 but gets only argument 0. The error does not reach the
    // caller: it is logged with the key and answered by an empty string, unlike a key without
    // text, which gives No Text.
    EXPECT_EQ(UtilLocal::Get(5, {300}), "");
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_NE(engine::Log::ErrorLines()[0].find("UtilLocal.Get 5"), std::string::npos);
    // Here the template itself is at fault, with a brace that is never closed.
    EXPECT_EQ(UtilLocal::Get(6, {1}), "");
    EXPECT_EQ(engine::Log::ErrorLines().size(), 2u);
}

// Points the resource system at a folder holding only what Write has put there, so a table is
// missing unless the test makes it.
class TableLoadTest : public EngineFixture {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("shardlands-local-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Table");
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(dir);
    }
    void TearDown() override {
        // The roots are dropped before the folder is deleted, so none is left pointing at a path
        // that is gone.
        engine::Resources::Main().Reset();
        std::filesystem::remove_all(dir);
        LocalManager::ForceDestroy();
        EngineFixture::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the table is
        // complete on disk before a test loads it.
        std::ofstream(dir / "Table" / (name + ".txt")) << text;
    }
};

TEST_F(TableLoadTest, AnEncryptedTableLoadsAndBrokenOnesGiveEmptyListsWithAnErrorLine) {
    Write("Good", UtilCryption::Encrypt(R"([{"Idx": 1, "En": "one"}, {"Idx": 2, "En": "two"}])"));
    Write("NotEncrypted", "[{\"Idx\": 1}]");
    Write("NotJson", UtilCryption::Encrypt("this is not json"));
    Write("NotAList", UtilCryption::Encrypt(R"({"Idx": 1})"));
    Write("Empty", UtilCryption::Encrypt(""));
    EXPECT_EQ(LocalManager::Load("Good").size(), 2u);
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
    // Each file fails at a different step: no file, text that was not encrypted, decrypted text
    // that is not JSON, and JSON that is an object where a list is needed. A table that decrypts
    // to nothing has a message of its own.
    struct Case {
        const char* file;
        const char* logged;
    } broken[] = {{"Missing", "FileName:Missing"}, {"NotEncrypted", "FileName:NotEncrypted"}, {"NotJson", "FileName:NotJson"},
                  {"NotAList", "FileName:NotAList"}, {"Empty", "not exist file:Empty"}};
    for (const auto& c : broken) {
        // Cleared for each file, so that exactly one line can be demanded of each.
        engine::Log::ClearErrors();
        EXPECT_TRUE(LocalManager::Load(c.file).empty()) << c.file;
        ASSERT_EQ(engine::Log::ErrorLines().size(), 1u) << c.file;
        EXPECT_NE(engine::Log::ErrorLines()[0].find(c.logged), std::string::npos) << engine::Log::ErrorLines()[0];
    }
}

TEST_F(TableLoadTest, TheSecondFormReadsTypedRecords) {
    Write("Common", UtilCryption::Encrypt(R"([{"id": "PopupAdCoin", "value": 100}])"));
    const auto rows = LocalManager::LoadRecords<TBCommon>("Common");
    ASSERT_EQ(rows.size(), 1u);
    // The id text has to become an enumerator and the integer a float. 100 is exact as a float, so
    // plain equality holds.
    EXPECT_EQ(rows[0]->id, CommonId::PopupAdCoin);
    EXPECT_EQ(rows[0]->value, 100.0f);
    EXPECT_TRUE(LocalManager::LoadRecords<TBCommon>("Missing").empty());
    // Loading Common must add no line, so the single one belongs to the missing table.
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
}

TEST_F(TableLoadTest, InitWithoutATableAnswersNoTextAndEditorLookupLoadsLater) {
    LocalManager* local = LocalManager::Instance();
    // The automatic choice is off and the language set by hand before Init, so the result does not
    // hang on the machine's locale.
    local->SetAutoLanguage(false);
    local->SetCurLanguage(Language::En);
    local->Init();
    EXPECT_TRUE(local->strings().empty());
    EXPECT_EQ(local->GetText(1), "No Text");
    // The table appears only after Init has found none. No second Init follows, so GetTextInEditor
    // has to load it by itself.
    Write("String", UtilCryption::Encrypt(R"([{"Idx": 1, "En": "one"}])"));
    EXPECT_EQ(local->GetTextInEditor(1), "one");
}

}  // namespace
