/*
 * Runs the source table check on a folder of plain JSON files and looks at the problems it
 * returns. The fixture fills a fresh temporary folder with five valid tables; a test then replaces
 * one table or adds a picture, and the folder is checked again from disk. Problems are matched by
 * a fragment of their text, so a case still passes when its table causes further problems.
 */
#include "src/data/TableCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "data/support/TestTables.h"

namespace {

// A folder of source tables (plain JSON), starting from the standard test tables.
class TableCheckTest : public ::testing::Test {
protected:
    // The folder must exist before the first Write, because an ofstream that cannot open its file
    // drops the text silently. Creating Model2D also creates its parent.
    void SetUp() override {
        std::random_device rd;
        m_Dir = std::filesystem::temp_directory_path() / ("shardlands-check-" + std::to_string(rd()));
        std::filesystem::create_directories(m_Dir / "Model2D");
        Write("Stage", testtables::StageJson());
        Write("Land", testtables::LandJson());
        Write("Card", testtables::CardJson());
        Write("Bgm", testtables::BgmJson());
        // One row for each id from 0 to CommonIdCount - 1, so a constant added to the enumeration
        // needs no edit here.
        std::string common = R"([{"id":0,"value":1})";
        for (int i = 1; i < TableEnums::CommonIdCount; ++i) common += ",{\"id\":" + std::to_string(i) + ",\"value\":1}";
        Write("Common", common + "]");
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is written out before Check reads it.
    void Write(const std::string& name, const std::string& json) { std::ofstream(m_Dir / (name + ".json")) << json; }
    std::vector<std::string> Check() { return TableCheck::Check(m_Dir, m_Dir / "Model2D"); }
    static bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
        for (const auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path m_Dir;
};

TEST_F(TableCheckTest, SoundTablesPass) { EXPECT_TRUE(Check().empty()); }

struct CheckCase {
    // Becomes the last part of the test's name, so it must be unique and hold no spaces or
    // punctuation.
    const char* name;
    const char* table;
    const char* json;
    const char* problem;
};
class TableCheckProblemTest : public TableCheckTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(TableCheckProblemTest, IsReported) {
    Write(GetParam().table, GetParam().json);
    const auto problems = Check();
    EXPECT_TRUE(Mentions(problems, GetParam().problem)) << (problems.empty() ? "no problem found" : problems[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableCheckProblemTest,
    ::testing::Values(
        CheckCase{"DuplicateStage", "Stage", R"([{"id":1,"landId":1,"resource":"a"},{"id":1,"landId":2,"resource":"b"},{"id":2,"landId":3,"resource":"c"}])", "id 1 appears twice"},
        CheckCase{"UnknownLand", "Stage", R"([{"id":1,"landId":1,"resource":"a"},{"id":2,"landId":2,"resource":"b"},{"id":3,"landId":3,"resource":"c"},{"id":4,"landId":9,"resource":"d"}])", "land 9 is not in the land table"},
        CheckCase{"LandWithoutStages", "Stage", R"([{"id":1,"landId":1,"resource":"a"}])", "Land 2: in use but has no stages"},
        CheckCase{"StoryWithoutLine", "Stage", R"([{"id":1,"landId":1,"resource":"a","stageCondition":"Deco"},{"id":2,"landId":2,"resource":"b"},{"id":3,"landId":3,"resource":"c"}])", "needs a scriptString"},
        CheckCase{"UnreadableRow", "Bgm", R"([{"id":"one"}])", "field id: expected an integer"},
        CheckCase{"NoDefaultCard", "Card", R"([{"id":1,"frontResource":"f","backResource":"b","getCondition":"Gold","getConditionParam":5}])", "Card: no item is Default"},
        CheckCase{"FreeGoldItem", "Bgm", R"([{"id":1,"resource":"a"},{"id":2,"resource":"b","getCondition":"Gold"}])", "needs a getConditionParam above 0"},
        CheckCase{"MissingConstant", "Common", R"([{"id":"CreateUserCoin","value":1}])", "LimitTimeStar3 is missing"},
        CheckCase{"EmptyTable", "Land", "[]", "the table has no rows"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TableCheckTest, PicturesAreCheckedOnceTheFolderHasAny) {
    EXPECT_TRUE(Check().empty());   // no pictures yet: nothing to compare
    // With one picture in the folder the comparison starts: tree.gltf is reported because it is
    // absent, and apple.gltf, which now exists, must not be.
    std::ofstream(m_Dir / "Model2D" / "apple.gltf") << "{}";
    const auto problems = Check();
    EXPECT_TRUE(Mentions(problems, "tree.gltf does not exist"));
    EXPECT_FALSE(Mentions(problems, "apple.gltf"));
}

}  // namespace
