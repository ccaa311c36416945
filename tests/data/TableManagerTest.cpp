#include "src/data/TableManager.h"

#include <gtest/gtest.h>

#include <random>

#include "data/support/TestTables.h"
#include "engine/core/Log.h"
#include "src/user/UtilCryption.h"

namespace {

using testtables::TempTables;

class TableManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        m_Tables.WriteStandard();
    }
    const TableManager& Tables() { return m_Tables.loaded(); }
    TempTables m_Tables;
};

// The length is compared first because the sizes are unsigned: with a tail longer than s, the
// subtraction would wrap to a huge position and compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// Searching backwards from position 0 can match only at the very start, so the rest of a long line
// is not scanned.
bool StartsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// Each broken table gives exactly one error line, an empty list for that table, and leaves the
// other tables loaded.
struct LoadFailureCase {
    const char* name;
    const char* table;
    const char* raw;            // written as is (not encrypted) when not null
    const char* json;           // written encrypted when not null
    const char* lineStart;      // the error line begins with this
    const char* lineEnd;        // and ends with this
};

// A row with a member nested far deeper than any table needs.
const std::string kDeepRow = "[{\"id\":1,\"x\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}]";

class TableLoadFailureTest : public TableManagerTest, public ::testing::WithParamInterface<LoadFailureCase> {};

// Counts lands with GetAllLands, since GetLands leaves out those not in use and could be empty for
// a table that did load. A name that is none of the first four counts as Common.
size_t RowCount(const TableManager& t, const std::string& table) {
    if (table == "Stage") return t.GetStages().size();
    if (table == "Land") return t.GetAllLands().size();
    if (table == "Card") return t.GetCards().size();
    if (table == "Bgm") return t.GetBgms().size();
    return t.GetCommons().size();
}

TEST_P(TableLoadFailureTest, LogsOneLineAndGivesAnEmptyTable) {
    const auto& c = GetParam();
    // The pointers are tested for null, not for empty text: DecryptsToEmpty passes "" as raw and
    // must still write a resource. With both pointers null the resource is removed, which gives
    // the missing resource case.
    if (c.raw) m_Tables.WriteRaw(c.table, c.raw);
    else if (c.json) m_Tables.Write(c.table, c.json);
    else m_Tables.Remove(c.table);
    m_Tables.Load();
    const auto& lines = engine::Log::ErrorLines();
    // Must be an ASSERT, because the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
    EXPECT_TRUE(StartsWith(lines[0], c.lineStart)) << lines[0];
    EXPECT_TRUE(EndsWith(lines[0], c.lineEnd)) << lines[0];
    // Compares two truths for each table: it is empty exactly when it is the broken one. This also
    // proves that a failure in one table does not stop the others from loading.
    for (std::string other : {"Stage", "Land", "Card", "Bgm", "Common"})
        EXPECT_EQ(RowCount(Tables(), other) == 0, other == c.table) << other;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableLoadFailureTest,
    ::testing::Values(
        LoadFailureCase{"MissingResource", "Stage", nullptr, nullptr, "missing resource Table/Stage", " FileName:Stage"},
        LoadFailureCase{"DecryptsToEmpty", "Land", "", nullptr, "not exist file:Land", "not exist file:Land"},
        LoadFailureCase{"NotBase64", "Card", "this is not base64!", nullptr, "not a Base64 text", " FileName:Card"},
        LoadFailureCase{"NotWholeBlocks", "Card", "AAAA", nullptr, "the ciphertext is not a whole number of blocks", " FileName:Card"},
        LoadFailureCase{"MalformedJson", "Bgm", nullptr, R"([{"id":1,)", "[json.exception.parse_error", " FileName:Bgm"},
        LoadFailureCase{"NestedTooDeep", "Land", nullptr, kDeepRow.c_str(), "[json.exception.parse_error.101] parse error at byte 76: nested deeper than 64",
                        " FileName:Land"},
        LoadFailureCase{"NotAnArray", "Common", nullptr, R"({"id":"CreateUserCoin"})", "a table must be a JSON array", " FileName:Common"},
        LoadFailureCase{"FieldOfWrongType", "Stage", nullptr, R"([{"id":1,"landId":"one"}])", "field landId: expected an integer", " FileName:Stage"},
        LoadFailureCase{"UnknownEnumName", "Stage", nullptr, R"([{"id":1,"stageCondition":"Fancy"}])",
                        "field stageCondition: StageCondition has no value named Fancy", " FileName:Stage"},
        LoadFailureCase{"UnknownStageKind", "Stage", nullptr, R"([{"id":1,"kind":"Upside"}])",
                        "field kind: StageKind has no value named Upside", " FileName:Stage"},
        LoadFailureCase{"UnknownEnumNumber", "Card", nullptr, R"([{"id":1,"getCondition":7}])",
                        "field getCondition: GetCondtion has no value 7", " FileName:Card"},
        LoadFailureCase{"UnknownCommonId", "Common", nullptr, R"([{"id":"NoSuchConstant","value":1}])",
                        "field id: CommonId has no value named NoSuchConstant", " FileName:Common"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Valid ciphertext made with another key passes the Base64 step. Only the end of the error line is
// compared, because the message depends on the garbage that comes out of the decryption.
TEST_F(TableManagerTest, WrongKeyTextFailsInTheJsonReader) {
    m_Tables.WriteRaw("Stage", UtilCryption::Encrypt(testtables::StageJson(), "otherpwd", "othersal", "0123456789abcdef"));
    m_Tables.Load();
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_TRUE(EndsWith(engine::Log::ErrorLines()[0], " FileName:Stage"));
    EXPECT_TRUE(Tables().GetStages().empty());
}

// Differs from the DecryptsToEmpty case, where a resource with no text at all does log an error.
TEST_F(TableManagerTest, WhitespaceOnlyTextIsAnEmptyTableWithoutError) {
    m_Tables.Write("Bgm", "  \n ");
    m_Tables.Load();
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
    EXPECT_TRUE(Tables().GetBgms().empty());
}

TEST_F(TableManagerTest, ExtraKeysAreIgnoredAndMissingKeysKeepDefaults) {
    m_Tables.Write("Stage", R"([{"id":7,"comment":"a designer's note","resource":"x"}])");
    m_Tables.Load();
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
    auto s = Tables().GetStage(7);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->resource, "x");
    EXPECT_EQ(s->landId, 0);
    EXPECT_EQ(s->stageCondition, StageCondition::Normal);
    EXPECT_EQ(s->kind, StageKind::Classic);   // every row written before stages had kinds
    EXPECT_EQ(s->rewardMax, 0);
}

TEST_F(TableManagerTest, EnumerationsReadByNameOrByNumber) {
    m_Tables.Write("Card", R"([{"id":1,"getCondition":"Gold"},{"id":2,"getCondition":1},{"id":3,"getCondition":"Ad"},{"id":4,"getCondition":2},{"id":5}])");
    m_Tables.Write("Stage", R"([{"id":1,"stageCondition":"ScriptPrince","kind":"Silhouette"},{"id":2,"stageCondition":2,"kind":2},)"
                            R"({"id":3,"stageCondition":"Deco","kind":"Drift"}])");
    m_Tables.Write("Common", R"([{"id":"LImitTimeStar2","value":60},{"id":10,"value":5}])");
    m_Tables.Load();
    ASSERT_TRUE(engine::Log::ErrorLines().empty());
    EXPECT_EQ(Tables().GetCard(1)->getCondition, GetCondtion::Gold);
    EXPECT_EQ(Tables().GetCard(2)->getCondition, GetCondtion::Gold);
    EXPECT_EQ(Tables().GetCard(3)->getCondition, GetCondtion::Ad);
    EXPECT_EQ(Tables().GetCard(4)->getCondition, GetCondtion::Ad);
    EXPECT_EQ(Tables().GetCard(5)->getCondition, GetCondtion::Default);
    EXPECT_EQ(Tables().GetStage(1)->stageCondition, StageCondition::ScriptPrince);
    EXPECT_EQ(Tables().GetStage(2)->stageCondition, StageCondition::ScriptPrince);
    EXPECT_EQ(Tables().GetStage(3)->stageCondition, StageCondition::Deco);
    EXPECT_EQ(Tables().GetStage(1)->kind, StageKind::Silhouette);
    EXPECT_EQ(Tables().GetStage(2)->kind, StageKind::TwoAtOnce);
    EXPECT_EQ(Tables().GetStage(3)->kind, StageKind::Drift);
    EXPECT_EQ(Tables().GetCommon(CommonId::LImitTimeStar2), 60);
    EXPECT_EQ(Tables().GetCommon(CommonId::ReviewLimitStage), 5);
}

// Order comes from the position in the file, not from the id. Stage 20 is the third row, so its
// number is 3, and the stage after 30 is 10.
TEST_F(TableManagerTest, RecordsKeepFileOrder) {
    m_Tables.Write("Stage", R"([{"id":30},{"id":10},{"id":20}])");
    m_Tables.Load();
    const auto& stages = Tables().GetStages();
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0]->id, 30);
    EXPECT_EQ(stages[1]->id, 10);
    EXPECT_EQ(stages[2]->id, 20);
    EXPECT_EQ(Tables().GetFirstStage()->id, 30);
    EXPECT_EQ(Tables().GetStageNum(20), 3);
    EXPECT_EQ(Tables().GetNextStage(30)->id, 10);
}

TEST_F(TableManagerTest, StageQueries) {
    m_Tables.Load();
    const auto& t = Tables();
    // Stage numbers start at 1 and run through the whole table, which leaves 0 free to mean an
    // unknown id.
    EXPECT_EQ(t.GetStageNum(103), 3);
    EXPECT_EQ(t.GetStageNum(999), 0);
    EXPECT_EQ(t.GetStage(202)->resource, "shell");
    EXPECT_EQ(t.GetStage(999), nullptr);
    // The last stage of land 1 is followed by the first of land 2.
    EXPECT_EQ(t.GetNextStage(103)->id, 201);
    EXPECT_EQ(t.GetNextStage(301), nullptr);
    EXPECT_EQ(t.GetNextStage(999), nullptr);
    const auto land1 = t.GetStagesByLand(1);
    ASSERT_EQ(land1.size(), 3u);
    EXPECT_EQ(land1[2]->id, 103);
    EXPECT_TRUE(t.GetStagesByLand(9).empty());
    EXPECT_TRUE(t.IsLastStageInLand(1, 103));
    EXPECT_FALSE(t.IsLastStageInLand(1, 102));
    // Land 9 has no stages, so there is no last stage to compare with; id 0 must not pass for one.
    EXPECT_FALSE(t.IsLastStageInLand(9, 0));
    EXPECT_EQ(t.GetLastStageOfLand(2)->id, 202);
    EXPECT_EQ(t.GetLastStageOfLand(9), nullptr);
    const auto story = t.GetSetageByLandAndScript(2);
    ASSERT_EQ(story.size(), 2u);
    EXPECT_EQ(story[0]->id, 201);
    EXPECT_EQ(story[1]->id, 202);
}

// GetPrevDecoStage looks at the Deco and ScriptPrince stages of every land, in table order.
TEST_F(TableManagerTest, PrevDecoStage) {
    m_Tables.Load();
    struct Case {
        int stage;
        int expected;   // 0: none
    };
    // Only a story stage gets an answer: 103 follows the story stage 102 but is an ordinary stage,
    // so it gives none. The search crosses lands, as 201 in land 2 finds 102 in land 1, and 102
    // has no story stage before it.
    for (const auto& c : {Case{102, 0}, Case{201, 102}, Case{202, 201}, Case{101, 0}, Case{103, 0}, Case{999, 0}}) {
        auto prev = Tables().GetPrevDecoStage(c.stage);
        EXPECT_EQ(prev ? prev->id : 0, c.expected) << "stage " << c.stage;
    }
}

TEST_F(TableManagerTest, LandQueriesLookOnlyAtDirectNeighbours) {
    m_Tables.Write("Land", R"([{"id":1,"isUse":true},{"id":2,"isUse":false},{"id":3,"isUse":true}])");
    m_Tables.Load();
    const auto& t = Tables();
    const auto lands = t.GetLands();
    ASSERT_EQ(lands.size(), 2u);
    EXPECT_EQ(lands[0]->id, 1);
    EXPECT_EQ(lands[1]->id, 3);
    // Land 2 is not in use, and the search does not skip over it to land 3. Starting from land 2
    // itself works, because both its neighbours are in use.
    EXPECT_EQ(t.GetNextLand(1), nullptr);
    EXPECT_EQ(t.GetPrevLand(3), nullptr);
    EXPECT_EQ(t.GetNextLand(2)->id, 3);
    EXPECT_EQ(t.GetPrevLand(2)->id, 1);
    EXPECT_EQ(t.GetNextLand(3), nullptr);
    EXPECT_EQ(t.GetNextLand(99), nullptr);
    EXPECT_FALSE(t.GetLand(2)->isUse);
    EXPECT_EQ(t.GetFirstLand()->id, 1);
}

TEST_F(TableManagerTest, DefaultItemsAndLookups) {
    m_Tables.Load();
    EXPECT_EQ(Tables().GetDefaultCard()->id, 1);
    EXPECT_EQ(Tables().GetDefaultBgm()->resource, "bgm_a");
    EXPECT_EQ(Tables().GetCard(2)->getConditionParam, 500);
    EXPECT_EQ(Tables().GetBgm(9), nullptr);
    // The second Load replaces the card table. Its only card is sold for gold, so no default is
    // left and the lookup gives null instead of the first row.
    m_Tables.Write("Card", R"([{"id":2,"getCondition":"Gold"}])");
    m_Tables.Load();
    EXPECT_EQ(Tables().GetDefaultCard(), nullptr);
}

TEST_F(TableManagerTest, CommonValuesTruncateTowardZero) {
    // Rounding down would turn -1.5 into -2, so the expected -1 shows that the fraction is cut
    // off. 1e20 does not fit an int, and converting it directly is undefined in C++, so it has to
    // be limited to the largest int first.
    m_Tables.Write("Common", R"([{"id":"LimitTimeStar3","value":29.9},{"id":"LImitTimeStar2","value":-1.5},
                                 {"id":"PushTimeHour","value":1e20},{"id":"PushTimeHour","value":3}])");
    m_Tables.Load();
    EXPECT_EQ(Tables().GetCommon(CommonId::LimitTimeStar3), 29);
    EXPECT_EQ(Tables().GetCommon(CommonId::LImitTimeStar2), -1);
    EXPECT_EQ(Tables().GetCommon(CommonId::CreateUserCoin), 0);                    // missing
    EXPECT_EQ(Tables().GetCommon(CommonId::PushTimeHour), 2147483647);             // first row wins, saturated
}

TEST_F(TableManagerTest, EmptyTablesGiveEmptyResults) {
    const TableManager t;
    EXPECT_EQ(t.GetFirstStage(), nullptr);
    EXPECT_EQ(t.GetFirstLand(), nullptr);
    EXPECT_EQ(t.GetStageNum(1), 0);
    EXPECT_TRUE(t.GetLands().empty());
    EXPECT_EQ(t.GetCommon(CommonId::LimitTimeStar3), 0);
    EXPECT_EQ(t.GetDefaultBgm(), nullptr);
}

// Random damage to a table resource never crashes the loader: the table either loads or is empty
// with exactly one error line.
TEST_F(TableManagerTest, DamagedResourcesNeverCrash) {
    // The fixed seed repeats the same damage on each run, so the round number in a failure message
    // is enough to find the case again.
    std::mt19937 random(1234);
    const std::string good = UtilCryption::Encrypt(testtables::StageJson());
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    for (int round = 0; round < 300; ++round) {
        std::string text = good;
        switch (round % 4) {
            // The new length is from 0 to one less than the old, so the text always gets shorter
            // and may become empty.
            case 0: text.resize(random() % text.size()); break;                                    // truncated
            // The new character can equal the old one; the table is then undamaged and loads.
            case 1: text[random() % text.size()] = alphabet[random() % alphabet.size()]; break;     // one character changed
            case 2: {                                                                               // random bytes
                text.assign(random() % 200, '\0');
                for (auto& ch : text) ch = static_cast<char>(random());
                break;
            }
            default: {                                                                              // random JSON-ish text, encrypted
                std::string plain = testtables::StageJson();
                // The literal holds nine characters, matching the % 9, so its closing zero is
                // never picked. Encrypting after the damage lets the text pass decryption and
                // reach the JSON reader.
                for (int k = 0; k < 5; ++k) plain[random() % plain.size()] = "{}[]\":,0a"[random() % 9];
                text = UtilCryption::Encrypt(plain);
            }
        }
        m_Tables.WriteRaw("Stage", text);
        // Cleared in each round, or the errors of earlier rounds would be counted again.
        engine::Log::ClearErrors();
        m_Tables.Load();
        const size_t errors = engine::Log::ErrorLines().size();
        // An empty table without an error is accepted, since damaged text may still be a valid
        // table with no rows. A table that has rows must have logged nothing, so rows read before
        // an error may not be kept.
        if (Tables().GetStages().empty()) EXPECT_LE(errors, 1u) << "round " << round;
        else EXPECT_EQ(errors, 0u) << "round " << round;
    }
}

}  // namespace
