#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonText.h"
#include "src/user/ScriptRecord.h"

namespace {

using nlohmann::json;

// What a flow script writes in a player record, and the record the game is then given.
TEST(ScriptRecordTest, SolvedUpToSpellsOutTheStagesAndKeepsWhatTheRecordSays) {
    struct Case {
        const char* name;
        const char* record;
        const char* expected;  // the record after Expand, or "" when it is refused
        const char* error;     // part of the reason, when refused
    } cases[] = {
        {"no playStage", R"({"userInfo":{"coin":5}})", R"({"userInfo":{"coin":5}})", ""},
        {"three stages", R"({"playStage":{"curLandId":1,"solvedUpTo":3}})",
         R"({"playStage":{"curLandId":1,"stages":{"1":{"id":1,"pc":30,"pt":8,"st":3},"2":{"id":2,"pc":30,"pt":8,"st":3},)"
         R"("3":{"id":3,"pc":30,"pt":8,"st":3}}}})", ""},
        {"a listed stage keeps its own", R"({"playStage":{"solvedUpTo":2,"stages":{"2":{"id":2,"pc":60,"pt":9,"st":1},"5":{"id":5}}}})",
         R"({"playStage":{"stages":{"1":{"id":1,"pc":30,"pt":8,"st":3},"2":{"id":2,"pc":60,"pt":9,"st":1},"5":{"id":5}}}})", ""},
        {"zero", R"({"playStage":{"solvedUpTo":0}})", "", "solvedUpTo takes a stage number from 1 to 10000"},
        {"a text", R"({"playStage":{"solvedUpTo":"101"}})", "", "solvedUpTo takes a stage number"},
        {"a fraction", R"({"playStage":{"solvedUpTo":2.5}})", "", "solvedUpTo takes a stage number"},
        {"stages not an object", R"({"playStage":{"solvedUpTo":2,"stages":[1,2]}})", "", "\"stages\" to be an object"},
    };
    for (const auto& c : cases) {
        json record = engine::ParseJson(c.record);
        const std::string error = ScriptRecord::Expand(record);
        if (*c.expected) {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(record, engine::ParseJson(c.expected)) << c.name;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(ScriptRecordTest, ClockTokensBecomeDateTimesAtAnyDepthAndOtherStringsStay) {
    json record = engine::ParseJson(R"({"a":"now","b":{"c":["now-25h","now+2h"]},"d":"nowhere","e":"now-h","f":"later"})");
    ScriptRecord::ResolveClockTokens(record);
    for (const json* v : {&record["a"], &record["b"]["c"][0], &record["b"]["c"][1]})
        EXPECT_NE(v->get<std::string>().rfind("now", 0), 0u) << *v;
    EXPECT_NE(record["b"]["c"][0], record["b"]["c"][1]) << "27 hours apart";
    EXPECT_EQ(record["d"], "nowhere");
    EXPECT_EQ(record["e"], "now-h");
    EXPECT_EQ(record["f"], "later");
}

}  // namespace
