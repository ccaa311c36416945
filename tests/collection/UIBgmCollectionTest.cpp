// The music collection screen on its real layout: switching the music, buying with coins,
// watching videos towards a track, titles in the player's language.
#include "collection/CollectionFixture.h"

#include "src/collection/UIBgmCollectionScrollItem.h"
#include "src/local/UtilLocal.h"
#include "src/ui/UIAdCoinPopup.h"

namespace {

// Plays the part of a finger on the music screen and compares what each tap leaves behind: the
// words StateOf makes of a row's visible icon and button, the player's music data, and the clip
// that reached the recording sound. Each test starts from the fixture's player, who owns and plays
// track 1 only, and tests that need another owned track add it to the data before the screen
// opens. Taps go in after the fade-in has ended, except where the fade itself is tested.
class UIBgmCollectionTest : public CollectionFixture {
protected:
    UIBgmCollectionScrollItem* Row(int id) {
        for (auto& item : bgms->bgmItems())
            if (item && item->cardId() == id) return item.get();
        return nullptr;
    }
    // The row's icon and button, as words.
    std::string StateOf(int id) {
        UIBgmCollectionScrollItem* row = Row(id);
        if (!row) return "no row";
        std::string out;
        // Parts are joined without choosing between them, so a row that wrongly showed both icons
        // would read "notelit note" and match no expected text.
        if (Shown(row->canPlayIcon.get())) out += "note";
        if (Shown(row->playingIcon.get())) out += "lit note";
        if (Shown(row->canPlayBtn)) out += ", play";
        if (Shown(row->playingBtn)) out += ", playing";
        if (Shown(row->buyGoldBtn)) out += ", gold " + row->buyGoldCost->text();
        if (Shown(row->buyAdBtn)) out += ", ad " + row->buyAdCost->text();
        return out;
    }
};

TEST_F(UIBgmCollectionTest, RowsShowTitlesAndTheWayToEachTrack) {
    Open<UIBgmCollection>();
    ASSERT_EQ(bgms->bgmItems().size(), 4u);
    EXPECT_EQ(StateOf(1), "lit note, playing");
    EXPECT_EQ(StateOf(2), "note, gold 1,200");
    EXPECT_EQ(StateOf(3), "note, ad 0/3");
    EXPECT_EQ(StateOf(4), "note, gold 300");
    // Tracks 3 and 4 have their string keys swapped against the id order (3204 and 3203), so a
    // title worked out from the id instead of read from the table fails here.
    for (auto [id, key] : {std::pair{1, 3201}, std::pair{2, 3202}, std::pair{3, 3204}, std::pair{4, 3203}})
        EXPECT_EQ(Row(id)->title->text(), UtilLocal::Get(key)) << id;
    EXPECT_EQ(Row(2)->title->text(), "Tide Pool");
}

TEST_F(UIBgmCollectionTest, ChoosingAnOwnedTrackSwitchesTheMusicAtOnceAndMarksTheRows) {
    user.bgmCollection.BuyBgm(tables.loaded(), 4, 1);
    Open<UIBgmCollection>();
    EXPECT_EQ(StateOf(4), "note, play");
    TapPath(BgmRow(4, "PlayButton"));
    EXPECT_EQ(game.sound.track, "bgm_lantern_town");
    EXPECT_EQ(user.bgmCollection.playingBgmId(), 4);
    EXPECT_EQ(StateOf(4), "lit note, playing");
    EXPECT_EQ(StateOf(1), "note, play");
    EXPECT_EQ(Count("se_equip"), 1);
    EXPECT_EQ(game.app.saves, 1);
}

TEST_F(UIBgmCollectionTest, TheLastVideoOfAnAdTrackStartsIt) {
    Open<UIBgmCollection>();
    const char* expected[] = {"note, ad 1/3", "note, ad 2/3", "lit note, playing"};
    // Each round gives the video 60 frames to play and report, then 30 more for the next one to
    // load before the following tap.
    for (const char* state : expected) {
        TapPath(BgmRow(3, "BuyAdButton"));
        Idle(60);
        EXPECT_EQ(StateOf(3), state);
        Idle(30);
    }
    EXPECT_EQ(game.sound.track, "bgm_starlight");
    EXPECT_EQ(user.bgmCollection.playingBgmId(), 3);
    EXPECT_EQ(Count("se_equip"), 1);
    EXPECT_EQ(game.app.saves, 3);
}

TEST_F(UIBgmCollectionTest, AVideoClosedEarlyChangesNothingAndSaysSo) {
    sdk->SetMode(platform::FakeAdSdk::Mode::Close);
    Open<UIBgmCollection>();
    TapPath(BgmRow(3, "BuyAdButton"));
    Idle(60);
    EXPECT_EQ(StateOf(3), "note, ad 0/3");
    EXPECT_EQ(game.app.saves, 0);
    EXPECT_EQ(LastToast(), UtilLocal::Get(2002));
    EXPECT_EQ(game.sound.track, "");
}

TEST_F(UIBgmCollectionTest, BuyingWithCoins) {
    struct Case {
        int64_t coins;
        int track;
        int64_t coinsAfter;
        const char* clip;   // the music afterwards ("" = not switched)
    };
    for (const Case& c : {Case{1200, 2, 0, "bgm_tide_pool"}, Case{1199, 2, 1199, ""}, Case{300, 4, 0, "bgm_lantern_town"}}) {
        SCOPED_TRACE("track " + std::to_string(c.track) + " with " + std::to_string(c.coins) + " coins");
        GiveCoins(c.coins);
        game.sound.track.clear();
        Open<UIBgmCollection>();
        TapPath(BgmRow(c.track, "BuyGoldButton"));
        Idle(2);
        EXPECT_EQ(user.userInfo.coin(), c.coinsAfter);
        EXPECT_EQ(game.sound.track, c.clip);
        const bool bought = *c.clip != '\0';
        EXPECT_EQ(user.bgmCollection.IsOwn(tables.loaded(), c.track), bought);
        EXPECT_EQ(views->Find<UIAdCoinPopup>() != nullptr, !bought);
        if (bought) {
            EXPECT_EQ(StateOf(c.track), "lit note, playing");
        }
        views->RemoveAll();
        Idle(40);
        user.bgmCollection = BgmCollection();
        user.bgmCollection.BuyBgm(tables.loaded(), 1, 0);
        user.bgmCollection.SetPlayingBgmId(1);
    }
}

TEST_F(UIBgmCollectionTest, ASecondOpeningReusesTheRowsAndTapsWaitForTheMiddleOfTheFade) {
    user.bgmCollection.BuyBgm(tables.loaded(), 4, 1);
    Open<UIBgmCollection>();
    TapPath("/Canvas/UIBgmCollection/Header/CloseButton");
    Idle(40);
    EXPECT_FALSE(bgms->gameObject().activeSelf());
    views->PushView<UIBgmCollection>();
    EXPECT_EQ(bgms->bgmItems().size(), 4u);
    EXPECT_EQ(bgms->scrollParent->transform().childCount(), 4);
    Idle(6);
    TapPath(BgmRow(4, "PlayButton"));
    EXPECT_EQ(user.bgmCollection.playingBgmId(), 1) << "a tap at alpha " << bgms->canvasGroup->alpha << " is ignored";
    Idle(30);
    TapPath(BgmRow(4, "PlayButton"));
    EXPECT_EQ(user.bgmCollection.playingBgmId(), 4);
    EXPECT_EQ(game.sound.track, "bgm_lantern_town");
}

TEST_F(UIBgmCollectionTest, TitlesFollowThePlayersLanguage) {
    LocalManager::Instance()->SetCurLanguage(LocalManager::Language::Jp);
    Open<UIBgmCollection>();
    EXPECT_EQ(Row(1)->title->text(), UtilLocal::Get(3201));
    // The check above looks the text up the same way the screen does and would also pass on an
    // English fallback; this one rules that out.
    EXPECT_NE(Row(1)->title->text(), "Morning Meadow");
}

}  // namespace
