// The player's own pictures in the player record: a member of its own that older saves lack (they
// read, and write back, exactly as before), best grade and time kept per picture, and values no
// game writes repaired on load.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "src/user/SaveJson.h"
#include "src/user/UserSave.h"
#include "user/support/UserTestEnv.h"

namespace {

class MyPicturesRecordTest : public UserTestEnv {};

// A save written before the player's own pictures existed.
const std::string kOldSave =
    R"({"saveDataInfo":{"ver":0,"saveTime":"0001-01-01T00:00:00"},"uniqueId":"u",)"
    R"("userInfo":{"coin":77,"userName":"123","image":"","country":"world"},)"
    R"("playStage":{"stages":{"5":{"id":5,"pc":1,"pt":2,"st":3}},"curLandId":1,"openLands":{"1":{"id":1}}},)"
    R"("cardCollection":{"cards":{"3":{"id":3,"getParam":2}},"equippedCard":3},"bgmCollection":{"cards":{"1":{"id":1,"getParam":0}},"playingBgmId":1},)"
    R"("lobbyTimeEvent":{"receiveTime":"2024-03-01T00:00:00+09:00"},)"
    R"("attendanceEvent":{"receiveTime":"2024-03-02T12:30:00.5+09:00","receiveCount":4},)"
    R"("hintEvent":{"receiveTime":"2024-03-03T23:59:59.9999999+09:00"},"tutorial":{"state":"End"},)"
    R"("history":{"appStartTime":"2020-01-01T00:00:00+09:00","isShowReview":false}})";

TEST_F(MyPicturesRecordTest, AnOldSaveWithoutTheMemberLoadsAndSavesUnchanged) {
    User user = UserSave::FromSaveText(kOldSave);
    user.CreateBySaveData(tables());
    EXPECT_TRUE(user.myPictures.empty());
    EXPECT_EQ(user.userInfo.coin(), 77);
    EXPECT_EQ(user.playStage.GetStar(5), 3);
    EXPECT_EQ(UserSave::ToSaveText(user), kOldSave);
}

TEST_F(MyPicturesRecordTest, ResultsAreWrittenAfterTheOtherMembersAndReadBack) {
    User user = UserSave::FromSaveText(kOldSave);
    EXPECT_EQ(user.myPictures.SetResult(tables(), "beach.jpg", 42), 2);
    EXPECT_EQ(user.myPictures.SetResult(tables(), "cat.png", 12), 3);
    const std::string text = UserSave::ToSaveText(user);
    const std::string tail = R"("myPictures":{"beach.jpg":{"st":2,"pt":42},"cat.png":{"st":3,"pt":12}}})";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    const User again = UserSave::FromSaveText(text);
    ASSERT_NE(again.myPictures.Get("beach.jpg"), nullptr);
    EXPECT_EQ(again.myPictures.Get("beach.jpg")->star, 2);
    EXPECT_EQ(again.myPictures.Get("beach.jpg")->playTime, 42);
    EXPECT_EQ(again.myPictures.records().size(), 2u);
    EXPECT_EQ(UserSave::ToSaveText(again), text);
}

TEST_F(MyPicturesRecordTest, TheBestGradeAndTheBestTimeAreKept) {
    MyPictures pictures;
    struct Step {
        int seconds, grade, bestStar, bestTime;
    };
    // Stars from the common limits: 30 s or less 3, 60 s or less 2, an hour or less 1.
    const Step steps[] = {{70, 1, 1, 70}, {45, 2, 2, 45}, {50, 2, 2, 45}, {20, 3, 3, 20}, {4000, 0, 3, 20}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seconds);
        EXPECT_EQ(pictures.SetResult(tables(), "p.png", s.seconds), s.grade);
        ASSERT_NE(pictures.Get("p.png"), nullptr);
        EXPECT_EQ(pictures.Get("p.png")->star, s.bestStar);
        EXPECT_EQ(pictures.Get("p.png")->playTime, s.bestTime);
    }
    EXPECT_TRUE(pictures.Remove("p.png"));
    EXPECT_FALSE(pictures.Remove("p.png"));
    EXPECT_EQ(pictures.Get("p.png"), nullptr);
}

TEST_F(MyPicturesRecordTest, OnlyFileNamesAreIds) {
    const struct {
        std::string id;
        bool valid;
    } cases[] = {{"beach.jpg", true},    {"IMG 0042.JPEG", true}, {"", false},           {".models", false},
                 {"../save.txt", false}, {"a/b.png", false},      {"a\\b.png", false},   {"c:x.png", false},
                 {"tab\t.png", false},   {std::string(255, 'x'), true}, {std::string(256, 'x'), false}};
    MyPictures pictures;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(MyPictures::IsValidId(c.id), c.valid);
        pictures.SetResult(tables(), c.id, 10);
        EXPECT_EQ(pictures.Get(c.id) != nullptr, c.valid);
    }
}

TEST_F(MyPicturesRecordTest, ValuesNoGameWritesAreRepairedOnLoad) {
    const std::string text =
        R"({"myPictures":{"ok.png":{"st":2,"pt":40},"star.png":{"st":9,"pt":10},"neg.png":{"st":-1,"pt":-5},)"
        R"("long.png":{"st":1,"pt":99999},"../up.png":{"st":3,"pt":1},"gone.png":null}})";
    engine::Log::ClearErrors();
    User user = UserSave::FromSaveText(text);
    user.CreateBySaveData(tables());
    const auto& r = user.myPictures.records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r.at("ok.png").star, 2);
    EXPECT_EQ(r.at("ok.png").playTime, 40);
    EXPECT_EQ(r.at("star.png").star, 3);
    EXPECT_EQ(r.at("neg.png").star, 0);
    EXPECT_EQ(r.at("neg.png").playTime, 0);
    EXPECT_EQ(r.at("long.png").playTime, 3600);
    EXPECT_EQ(user.myPictures.Get("../up.png"), nullptr);
    int repairs = 0;
    for (const auto& line : engine::Log::AllLines())
        if (line.find("the save held a value no game writes: my picture") == 0) ++repairs;
    EXPECT_EQ(repairs, 5);   // stars 9, stars -1, time -5, time 99999, the path
}

TEST_F(MyPicturesRecordTest, TheNumberOfPicturesIsBounded) {
    std::string text = R"({"myPictures":{)";
    for (size_t i = 0; i < MyPictures::kMaxPictures + 5; ++i)
        text += (i ? "," : "") + ("\"p" + std::to_string(100000 + i) + ".png\":{\"st\":1,\"pt\":100}");
    text += "}}";
    User user = UserSave::FromSaveText(text);
    user.CreateBySaveData(tables());
    EXPECT_EQ(user.myPictures.records().size(), MyPictures::kMaxPictures);
    // A full record books no new picture (the ones it holds still improve).
    user.myPictures.SetResult(tables(), "new.png", 10);
    EXPECT_EQ(user.myPictures.Get("new.png"), nullptr);
    user.myPictures.SetResult(tables(), "p100000.png", 10);
    EXPECT_EQ(user.myPictures.Get("p100000.png")->star, 3);
}

// A member of the wrong kind costs its own value, never the record.
TEST_F(MyPicturesRecordTest, AMemberOfTheWrongKindIsLeftOut) {
    struct Case {
        const char* text;
        int32_t goodStar;   // b.png's stars after the load
        bool hasA;
    };
    for (const auto& c : std::vector<Case>{{R"({"myPictures":[1,2],"userInfo":{"coin":3}})", -1, false},
                                           {R"({"myPictures":{"a.png":5,"b.png":{"st":2}}})", 2, false},
                                           {R"({"myPictures":{"a.png":{"st":"three"},"b.png":{"st":2}}})", 2, true}}) {
        SCOPED_TRACE(c.text);
        User user = UserSave::FromSaveText(c.text);
        user.CreateBySaveData(tables());
        EXPECT_EQ(user.myPictures.Get("a.png") != nullptr, c.hasA);
        if (c.goodStar >= 0) {
            ASSERT_NE(user.myPictures.Get("b.png"), nullptr);
            EXPECT_EQ(user.myPictures.Get("b.png")->star, c.goodStar);
        }
    }
}

}  // namespace
