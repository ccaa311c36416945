// The card collection screen on its real layout: equipping, buying with coins, watching videos
// towards a card, the rows built once, and the fade that takes taps only from its middle.
#include "collection/CollectionFixture.h"

#include "src/collection/UICardCollectionScrollItem.h"
#include "src/local/UtilLocal.h"
#include "src/ui/UIAdCoinPopup.h"

namespace {

// Runs the card screen through taps and reads the outcome from four places: the button word
// ButtonOf gives for a row, the player's card data, the recorded effect names and the controller's
// save count. The player starts with card 1 owned and equipped, and the other three cards cover
// the coin and video conditions. Tests that need a second owned card add it to the data before the
// screen opens. The later tests look at the screen itself: rows kept between openings, parts and
// listeners of each copied row, and taps during the fade.
class UICardCollectionTest : public CollectionFixture {
protected:
    UICardCollectionScrollItem* Row(int id) {
        // Searches by card id and not by position; empty references are passed over, and an id
        // without a row gives null, which ButtonOf turns into "no row".
        for (auto& item : cards->cardItems())
            if (item && item->cardId() == id) return item.get();
        return nullptr;
    }
    // Which of the row's four buttons shows, as a word.
    std::string ButtonOf(int id) {
        UICardCollectionScrollItem* row = Row(id);
        if (!row) return "no row";
        std::string out;
        // The words are appended one after another, so two buttons showing at once give something
        // like "equipequipped" and fail the comparison.
        if (Shown(row->canEqupBtn)) out += "equip";
        if (Shown(row->equippedBtn)) out += "equipped";
        if (Shown(row->buyGoldBtn)) out += "gold " + row->buyGoldCost->text();
        if (Shown(row->buyAdBtn)) out += "ad " + row->buyAdCost->text();
        return out.empty() ? "none" : out;
    }
};

TEST_F(UICardCollectionTest, RowsFollowTheTableAndThePlayersProgress) {
    Open<UICardCollection>();
    ASSERT_EQ(cards->cardItems().size(), 4u);
    // The rows keep the table's order: index 0 holds card 1 and index 3 holds card 4.
    for (size_t i = 0; i < cards->cardItems().size(); ++i) EXPECT_EQ(cards->cardItems()[i]->cardId(), static_cast<int>(i) + 1);
    EXPECT_EQ(ButtonOf(1), "equipped");
    EXPECT_EQ(ButtonOf(2), "gold 1,200");
    EXPECT_EQ(ButtonOf(3), "ad 0/3");
    EXPECT_EQ(ButtonOf(4), "gold 300");
    EXPECT_EQ(Row(3)->cardImage->sprite(), "Card/back_03");
    EXPECT_TRUE(game.app.cameraBlur) << "the land behind is blurred";
}

TEST_F(UICardCollectionTest, ThreeVideosOwnAndEquipAnAdCard) {
    Open<UICardCollection>();
    struct Step {
        const char* button;
        int32_t equipped;
        int equipSounds;
    };
    // Card 3 asks for three videos. The first two only move the counter while card 1 stays
    // equipped without a sound; the third both gives the card and equips it, so the sound is heard
    // once.
    const Step steps[] = {{"ad 1/3", 1, 0}, {"ad 2/3", 1, 0}, {"equipped", 3, 1}};
    int saves = 0;
    for (const Step& s : steps) {
        TapPath(CardRow(3, "BuyAdButton"));
        Idle(60);   // the video plays and reports back on the next frame
        EXPECT_EQ(ButtonOf(3), s.button);
        EXPECT_EQ(user.cardCollection.equippedCard(), s.equipped);
        EXPECT_EQ(Count("se_equip"), s.equipSounds);
        EXPECT_EQ(game.app.saves, ++saves) << "saved after every video";
        Idle(30);   // the next video loads
    }
    EXPECT_EQ(ButtonOf(1), "equip") << "the card equipped before is equippable again";
    EXPECT_EQ(sdk->shows, 3);
}

TEST_F(UICardCollectionTest, AVideoClosedEarlyChangesNothingAndSaysSo) {
    sdk->SetMode(platform::FakeAdSdk::Mode::Close);
    Open<UICardCollection>();
    TapPath(CardRow(3, "BuyAdButton"));
    Idle(60);
    EXPECT_EQ(ButtonOf(3), "ad 0/3");
    // Stricter than the "0/3" on the button: a video closed early must not even leave a progress
    // record for the card.
    EXPECT_EQ(user.cardCollection.GetCard(3), nullptr);
    EXPECT_EQ(game.app.saves, 0);
    EXPECT_EQ(LastToast(), UtilLocal::Get(2002));
}

TEST_F(UICardCollectionTest, WithoutAReadyVideoTheAdvertisingErrorShows) {
    sdk->SetMode(platform::FakeAdSdk::Mode::Offline);
    Idle(2);
    Open<UICardCollection>();
    TapPath(CardRow(3, "BuyAdButton"));
    Idle(60);
    EXPECT_EQ(sdk->shows, 0);
    EXPECT_EQ(LastToast(), UtilLocal::Get(Advertising::RewardVideoErrorKey()));
    EXPECT_EQ(ButtonOf(3), "ad 0/3");
}

TEST_F(UICardCollectionTest, BuyingWithCoins) {
    struct Case {
        int64_t coins;
        int card;
        int64_t coinsAfter;
        bool owned;
        bool offer;   // the ad-coin popup opened
    };
    for (const Case& c : {Case{1200, 2, 0, true, false}, Case{1199, 2, 1199, false, true}, Case{5000, 4, 4700, true, false},
                          Case{0, 4, 0, false, true}}) {
        SCOPED_TRACE("card " + std::to_string(c.card) + " with " + std::to_string(c.coins) + " coins");
        GiveCoins(c.coins);
        const int savesBefore = game.app.saves;
        const int equipsBefore = Count("se_equip");
        Open<UICardCollection>();
        TapPath(CardRow(c.card, "BuyGoldButton"));
        Idle(2);
        EXPECT_EQ(user.userInfo.coin(), c.coinsAfter);
        EXPECT_EQ(user.cardCollection.IsOwn(tables.loaded(), c.card), c.owned);
        EXPECT_EQ(views->Find<UIAdCoinPopup>() != nullptr, c.offer);
        if (c.owned) {
            EXPECT_EQ(user.cardCollection.equippedCard(), c.card);
            EXPECT_EQ(ButtonOf(c.card), "equipped");
            EXPECT_EQ(Count("se_equip"), equipsBefore + 1);
            EXPECT_EQ(game.app.saves, savesBefore + 1);
            EXPECT_EQ(views->topCoin->coin(), c.coinsAfter) << "the counter shows the new amount at once";
        } else {
            EXPECT_EQ(game.app.saves, savesBefore) << "nothing taken, nothing saved";
            EXPECT_EQ(Count("se_equip"), equipsBefore);
        }
        views->RemoveAll();
        Idle(40);
        user.cardCollection = CardCollection();
        user.cardCollection.BuyCard(tables.loaded(), 1, 0);
        user.cardCollection.SetEquippedCard(1);
    }
}

TEST_F(UICardCollectionTest, EquippingAnOwnedCardMarksTheRowsAndSaves) {
    user.cardCollection.BuyCard(tables.loaded(), 4, 1);
    Open<UICardCollection>();
    EXPECT_EQ(ButtonOf(4), "equip");
    TapPath(CardRow(4, "EquipButton"));
    EXPECT_EQ(user.cardCollection.equippedCard(), 4);
    EXPECT_EQ(ButtonOf(4), "equipped");
    EXPECT_EQ(ButtonOf(1), "equip");
    EXPECT_EQ(Count("se_equip"), 1);
    EXPECT_EQ(game.app.saves, 1);
}

TEST_F(UICardCollectionTest, ASecondOpeningReusesTheRows) {
    Open<UICardCollection>();
    TapPath("/Canvas/UICardCollection/Header/CloseButton");
    Idle(40);
    // The screen is switched off, not destroyed: the fixture's pointer stays usable and the rows
    // are still there for the next opening.
    EXPECT_FALSE(cards->gameObject().activeSelf()) << "faded out and put away";
    EXPECT_EQ(Count("se_exit"), 1);
    EXPECT_EQ(views->GetCount(), 0);
    Open<UICardCollection>();
    EXPECT_EQ(cards->cardItems().size(), 4u);
    // Building the rows a second time would leave eight children here.
    EXPECT_EQ(cards->scrollParent->transform().childCount(), 4);
}

// Rows are copies of one template: every part a row uses lies below that row, and each button
// carries its own row's listener only.
TEST_F(UICardCollectionTest, EachRowUsesItsOwnParts) {
    Open<UICardCollection>();
    engine::Object* templ = cards->scrollItemTemplate.get();
    ASSERT_NE(templ, nullptr);
    ASSERT_EQ(cards->cardItems().size(), 4u);
    for (auto& ref : cards->cardItems()) {
        UICardCollectionScrollItem* item = ref.get();
        const engine::Object& row = item->gameObject();
        EXPECT_NE(&row, templ);
        for (const engine::Component* part : std::initializer_list<const engine::Component*>{
                 item->cardImage.get(), item->cardFrontImage.get(), item->canEqupBtn.get(), item->equippedBtn.get(),
                 item->buyGoldBtn.get(), item->buyGoldCost.get(), item->buyAdBtn.get(), item->buyAdCost.get()}) {
            ASSERT_NE(part, nullptr) << row.name();
            bool below = false;
            // Climbs from the part's own object towards the root and stops at this row. A part
            // that belonged to the template or to another row would run out of parents with below
            // still false.
            for (const engine::Object* p = &part->gameObject(); p && !below; p = p->parent()) below = p == &row;
            EXPECT_TRUE(below) << part->gameObject().name() << " is not below " << row.name();
        }
        // Exactly one listener: none would leave the button dead, and a second would make one tap
        // act twice. The "equipped" button is left out of this count.
        for (engine::Button* button : {item->canEqupBtn.get(), item->buyGoldBtn.get(), item->buyAdBtn.get()})
            EXPECT_EQ(button->onClick.listenerCount(), 1) << row.name() << "/" << button->gameObject().name();
    }
    for (auto* button : templ->GetComponentsInChildren<engine::Button>(true))
        EXPECT_EQ(button->onClick.listenerCount(), 0) << "the template's " << button->gameObject().name() << " took a listener";
}

TEST_F(UICardCollectionTest, TapsCountOnlyFromTheMiddleOfTheFadeIn) {
    user.cardCollection.BuyCard(tables.loaded(), 4, 1);
    views->PushView<UICardCollection>();
    // The fade-in eases out over 1.5 s: it passes 0.5 after about 0.44 s.
    struct Moment {
        int framesBefore;
        int32_t equipped;
    };
    for (const Moment& m : {Moment{6, 1}, Moment{12, 1}, Moment{30, 4}}) {
        Idle(m.framesBefore);
        SCOPED_TRACE("after " + std::to_string(m.framesBefore) + " more frames, alpha " + std::to_string(cards->canvasGroup->alpha));
        TapPath(CardRow(4, "EquipButton"));
        EXPECT_EQ(user.cardCollection.equippedCard(), m.equipped);
    }
    EXPECT_FLOAT_EQ(views->topCoin->globalAlpha(), cards->canvasGroup->alpha) << "the coin counter fades with the screen";
}

}  // namespace
