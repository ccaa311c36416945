// The save text: written member by member in the fixed layout, read back from defaults.
// The golden texts are written by hand from the save layout, not captured from the code.
#include <gtest/gtest.h>

#include <functional>

#include "src/user/SaveJson.h"
#include "src/user/User.h"
#include "src/user/UserSave.h"
#include "user/support/UserTestEnv.h"

namespace {

// Compares records with exact JSON texts in both directions, so a change in member order, number
// form or date form shows up as a failure. Writing is checked against golden texts, reading
// through the members of the parsed record, and a round trip ties the two together. The pinned
// clock and the +09:00 device zone give the default and converted times fixed values. FromSaveText
// works on plain text alone: neither encryption nor the repair of odd values takes part.
class SaveTextTest : public UserTestEnv {};

// Fixes the defaults that depend on the clock: the lobby time lies 30 hours before the pinned
// 10:20:30, at 04:20:30 the day before, and the attendance and hint times 25 hours before it, at
// 09:20:30. The save time is the minimum date, written without an offset.
TEST_F(SaveTextTest, NewRecordWritesTheDefaultLayout) {
    const std::string golden =
        R"({"saveDataInfo":{"ver":0,"saveTime":"0001-01-01T00:00:00"},"uniqueId":"",)"
        R"("userInfo":{"coin":0,"userName":"Guest","image":"","country":"world"},)"
        R"("playStage":{"stages":{},"curLandId":1,"openLands":{}},)"
        R"("cardCollection":{"cards":{},"equippedCard":-1},"bgmCollection":{"cards":{},"playingBgmId":-1},)"
        R"("lobbyTimeEvent":{"receiveTime":"2024-03-04T04:20:30.123456+09:00"},)"
        R"("attendanceEvent":{"receiveTime":"2024-03-04T09:20:30.123456+09:00","receiveCount":0},)"
        R"("hintEvent":{"receiveTime":"2024-03-04T09:20:30.123456+09:00"},"tutorial":{"state":"Tutorial1"},)"
        R"("history":{"appStartTime":"2024-03-05T10:20:30.123456+09:00","isShowReview":false}})";
    EXPECT_EQ(UserSave::ToSaveText(User()), golden);
}

TEST_F(SaveTextTest, FilledRecordWritesEveryMemberInOrder) {
    User user;
    user.saveDataInfo.SetSaveTime(*engine::DateTime::FromParts(2024, 3, 5, 1, 20, 30, 0, engine::DateTime::Kind::Utc));
    user.SetUniqueId("dev-42");
    user.userInfo.SetCoin(1234567890123);
    user.userInfo.SetUserName("Kim");
    user.userInfo.SetCountry("KR");
    auto& s202 = user.playStage.CreateStage(202);
    s202.SetPaidCoin(40);
    s202.SetPlayTime(25);
    s202.SetStar(3);
    user.playStage.CreateStage(101);
    auto& s103 = user.playStage.CreateStage(103);
    s103.SetPaidCoin(100);
    s103.SetPlayTime(61);
    s103.SetStar(1);
    user.playStage.SetCurLandId(2);
    user.playStage.OpenLand(1);
    user.playStage.OpenLand(2);
    user.cardCollection.BuyCard(tables(), 1, 0);
    user.cardCollection.BuyCard(tables(), 3, 1);
    user.cardCollection.SetEquippedCard(1);
    user.bgmCollection.BuyBgm(tables(), 2, 1);
    user.bgmCollection.SetPlayingBgmId(2);
    user.lobbyTimeEvent.SetReceiveTime(Local(2024, 1, 2, 3, 4, 5));
    user.attendanceEvent.SetReceiveTime(*engine::DateTime::FromParts(2023, 12, 31, 23, 59, 59));
    user.attendanceEvent.SetReceiveCount(6);
    user.hintEvent.SetReceiveTime(PinnedNow().AddSeconds(-0.5));
    user.tutorial.SetState(Tutorial::State::End);
    user.history.SetAppStartTime(*engine::DateTime::FromParts(2024, 2, 29, 0, 0, 0, 1, engine::DateTime::Kind::Local));
    user.history.SetIsShowReview(true);

    const std::string golden =
        R"({"saveDataInfo":{"ver":0,"saveTime":"2024-03-05T01:20:30Z"},"uniqueId":"dev-42",)"
        R"("userInfo":{"coin":1234567890123,"userName":"Kim","image":"","country":"kr"},)"
        R"("playStage":{"stages":{"202":{"id":202,"pc":40,"pt":25,"st":3},"101":{"id":101,"pc":0,"pt":3600,"st":0},)"
        R"("103":{"id":103,"pc":100,"pt":61,"st":1}},"curLandId":2,"openLands":{"1":{"id":1},"2":{"id":2}}},)"
        R"("cardCollection":{"cards":{"1":{"id":1,"getParam":0},"3":{"id":3,"getParam":1}},"equippedCard":1},)"
        R"("bgmCollection":{"cards":{"2":{"id":2,"getParam":1}},"playingBgmId":2},)"
        R"("lobbyTimeEvent":{"receiveTime":"2024-01-02T03:04:05+09:00"},)"
        R"("attendanceEvent":{"receiveTime":"2023-12-31T23:59:59","receiveCount":6},)"
        R"("hintEvent":{"receiveTime":"2024-03-05T10:20:29.623456+09:00"},"tutorial":{"state":"End"},)"
        R"("history":{"appStartTime":"2024-02-29T00:00:00.0000001+09:00","isShowReview":true}})";
    EXPECT_EQ(UserSave::ToSaveText(user), golden);
}

TEST_F(SaveTextTest, ReadingAndWritingAgainKeepsTheText) {
    // Chosen to expose lost detail: stages 5 before 2 and lands 3 before 1 would be reordered by a
    // sorted container, the name "123" must stay a string, and the fraction .9999999 needs all
    // seven digits. The offsets are the device's own, since others would be converted on reading.
    const std::string text =
        R"({"saveDataInfo":{"ver":0,"saveTime":"0001-01-01T00:00:00"},"uniqueId":"u",)"
        R"("userInfo":{"coin":77,"userName":"123","image":"","country":"world"},)"
        R"("playStage":{"stages":{"5":{"id":5,"pc":1,"pt":2,"st":3},"2":{"id":2,"pc":0,"pt":3600,"st":0}},"curLandId":3,"openLands":{"3":{"id":3},"1":{"id":1}}},)"
        R"("cardCollection":{"cards":{"3":{"id":3,"getParam":2}},"equippedCard":3},"bgmCollection":{"cards":{"1":{"id":1,"getParam":0}},"playingBgmId":1},)"
        R"("lobbyTimeEvent":{"receiveTime":"2024-03-01T00:00:00+09:00"},)"
        R"("attendanceEvent":{"receiveTime":"2024-03-02T12:30:00.5+09:00","receiveCount":4},)"
        R"("hintEvent":{"receiveTime":"2024-03-03T23:59:59.9999999+09:00"},"tutorial":{"state":"Tutorial3"},)"
        R"("history":{"appStartTime":"2020-01-01T00:00:00+09:00","isShowReview":false}})";
    EXPECT_EQ(UserSave::ToSaveText(UserSave::FromSaveText(text)), text);
}

TEST_F(SaveTextTest, MissingMembersKeepTheirDefaults) {
    // No hintEvent: the last free hint counts as taken 25 hours before the load.
    const User user = UserSave::FromSaveText(R"({"userInfo":{"coin":5},"history":{"isShowReview":true,"note":"extra"},"extra":1})");
    // Besides the missing members, the text has two unknown ones, "extra" and "note"; they are
    // skipped without an error, and the known members beside them are still read.
    EXPECT_EQ(user.userInfo.coin(), 5);
    EXPECT_EQ(user.userInfo.userName(), "Guest");
    EXPECT_EQ(user.hintEvent.receiveTime(), PinnedNow().AddHours(-25));
    EXPECT_TRUE(user.hintEvent.IsCanReceive());
    EXPECT_TRUE(user.history.isShowReview());
    EXPECT_EQ(user.history.appStartTime(), PinnedNow());
    EXPECT_EQ(user.playStage.curLandId(), 1);
    EXPECT_EQ(user.cardCollection.equippedCard(), -1);
}

// A null member counts as missing, even for a dictionary such as "stages". A text that is null as
// a whole is an error instead, as UnreadableTextsAreErrors shows.
TEST_F(SaveTextTest, NullMembersReadAsDefaults) {
    const User user = UserSave::FromSaveText(R"({"hintEvent":null,"uniqueId":null,"playStage":{"stages":null}})");
    EXPECT_EQ(user.hintEvent.receiveTime(), PinnedNow().AddHours(-25));
    EXPECT_EQ(user.uniqueId(), "");
    EXPECT_TRUE(user.playStage.stages().empty());
}

TEST_F(SaveTextTest, DatesWithAnOffsetBecomeDeviceLocalTimes) {
    const User user = UserSave::FromSaveText(R"({"lobbyTimeEvent":{"receiveTime":"2024-01-01T00:00:00+00:00"},)"
                                             R"("hintEvent":{"receiveTime":"2024-01-01T00:00:00-05:30"},)"
                                             R"("history":{"appStartTime":"2024-01-01T00:00:00"}})");
    // The device is nine hours ahead of UTC, so midnight at +00:00 becomes 09:00.
    EXPECT_EQ(user.lobbyTimeEvent.receiveTime(), Local(2024, 1, 1, 9, 0, 0));
    // Midnight at -05:30 is 05:30 UTC, which is 14:30 on the device.
    EXPECT_EQ(user.hintEvent.receiveTime(), Local(2024, 1, 1, 14, 30, 0));
    // Without an offset there is nothing to convert from, so the time is kept as written and not
    // taken for local time.
    EXPECT_EQ(user.history.appStartTime().kind(), engine::DateTime::Kind::Unspecified);
}

// Numbers count the states from 0, so 2 means Tutorial3, and a missing state gives the first one.
TEST_F(SaveTextTest, TutorialStateReadsByNameOrNumber) {
    struct Case {
        const char* text;
        Tutorial::State state;
    };
    for (const auto& c : {Case{R"({"tutorial":{"state":"End"}})", Tutorial::State::End},
                          Case{R"({"tutorial":{"state":"Tutorial2"}})", Tutorial::State::Tutorial2},
                          Case{R"({"tutorial":{"state":2}})", Tutorial::State::Tutorial3},
                          Case{R"({"tutorial":{}})", Tutorial::State::Tutorial1}})
        EXPECT_EQ(UserSave::FromSaveText(c.text).tutorial.state(), c.state) << c.text;
    EXPECT_TRUE(UserSave::FromSaveText(R"({"tutorial":{"state":"Tutorial3"}})").tutorial.IsProgress());
    EXPECT_FALSE(UserSave::FromSaveText(R"({"tutorial":{"state":"End"}})").tutorial.IsProgress());
}

TEST_F(SaveTextTest, UnreadableTextsAreErrors) {
    for (const char* text : {"", "  ", "null", "[]", "42", R"({"userInfo":{"coin":1})", R"({"userInfo":{"coin":1}} x)"})
        EXPECT_ANY_THROW(UserSave::FromSaveText(text)) << text;
}

// A member of the wrong kind costs its own value only (it keeps the value the record had, the
// game's default here); the text still reads.
TEST_F(SaveTextTest, MembersOfTheWrongKindKeepTheValueBefore) {
    const User fresh;
    struct Case {
        const char* text;
        std::function<bool(const User&)> kept;
    };
    const Case cases[] = {
        {R"({"userInfo":{"coin":"many"}})", [&](const User& u) { return u.userInfo.coin() == fresh.userInfo.coin(); }},
        {R"({"playStage":{"stages":[]}})", [](const User& u) { return u.playStage.stages().size() == 0; }},
        {R"({"playStage":{"stages":{"abc":{"id":1},"2":{"id":2,"st":1}}}})", [](const User& u) { return u.playStage.stages().size() == 1; }},
        {R"({"playStage":{"stages":{"1":5,"2":{"id":2,"st":1}}}})", [](const User& u) { return u.playStage.GetStar(2) == 1; }},
        {R"({"tutorial":{"state":"Tutorial9"}})", [&](const User& u) { return u.tutorial.state() == fresh.tutorial.state(); }},
        {R"({"tutorial":{"state":7}})", [&](const User& u) { return u.tutorial.state() == fresh.tutorial.state(); }},
        {R"({"hintEvent":{"receiveTime":"yesterday"}})", [&](const User& u) { return u.hintEvent.receiveTime() == fresh.hintEvent.receiveTime(); }},
        {R"({"hintEvent":{"receiveTime":"2024-02-30T00:00:00"}})", [&](const User& u) { return u.hintEvent.receiveTime() == fresh.hintEvent.receiveTime(); }},
        {R"({"playStage":{"curLandId":1.5}})", [](const User& u) { return u.playStage.curLandId() == 1; }},
        {R"({"playStage":{"curLandId":4294967296}})", [](const User& u) { return u.playStage.curLandId() == INT32_MAX; }},
        {R"({"history":{"isShowReview":1}})", [&](const User& u) { return u.history.isShowReview() == fresh.history.isShowReview(); }},
        {R"({"userInfo":[]})", [&](const User& u) { return u.userInfo.coin() == fresh.userInfo.coin(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        User user;
        ASSERT_NO_THROW(user = UserSave::FromSaveText(c.text));
        EXPECT_TRUE(c.kept(user));
    }
}

TEST_F(SaveTextTest, DictionaryRecordsAreBuiltFromTheirIdMember) {
    // The key and the "id" member are read independently and may disagree: key 8 finds a record
    // whose id is 9. Parsing leaves that as it is; setting the id to the key is part of loading a
    // save file or cloud copy.
    const User user = UserSave::FromSaveText(R"({"playStage":{"stages":{"7":{"pc":3},"8":{"id":9,"st":2}}}})");
    ASSERT_NE(user.playStage.GetStage(7), nullptr);
    EXPECT_EQ(user.playStage.GetStage(7)->id(), 0);        // no "id": the record's id is 0
    EXPECT_EQ(user.playStage.GetStage(7)->paidCoin(), 3);
    EXPECT_EQ(user.playStage.GetStage(7)->playTime(), 3600);
    EXPECT_EQ(user.playStage.GetStage(8)->id(), 9);
}

TEST_F(SaveTextTest, CoinsAndCountryFollowTheirSetters) {
    UserInfo info;
    info.SetCoin(10);
    // A negative amount is ignored, so the 10 stays, while 0 is a valid amount and is stored.
    info.SetCoin(-5);
    EXPECT_EQ(info.coin(), 10);
    info.SetCoin(0);
    EXPECT_EQ(info.coin(), 0);
    info.SetCountry("KR");
    EXPECT_EQ(info.country(), "kr");
}

}  // namespace
