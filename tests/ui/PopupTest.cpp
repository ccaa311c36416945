/*
 * Opens popups and toasts through the fixture's `views`, then presses, goes back or lets time
 * pass, and checks texts, visibility and the actions that ran. `Action("ok")` makes an action that
 * adds its name to `ran`, so comparing `ran` proves both which actions ran and how often. The
 * fixture already has one view open beneath, which is why a closed popup leaves a count of 1 and
 * `BackView` has something to go back to. The fixture's popup and toast objects are reused from
 * show to show, so several tests look at what an earlier show leaves behind.
 */
#include <gtest/gtest.h>

#include "ui/support/PopupFixture.h"

namespace {

using Lines = std::vector<std::string>;

class PopupTest : public PopupFixture {};

TEST_F(PopupTest, TwoButtonPopupWithoutTitlesShowsTheDefaultTitles) {
    views->ShowBasicPopup(Action("ok"), Action("cancel"), "Retry the stage?");
    EXPECT_EQ(basic->mainMessage->text(), "Retry the stage?");
    EXPECT_EQ(basic->okButtonTitle->text(), "OK");
    EXPECT_EQ(basic->cancelButtonTitle->text(), "Cancel");
    views->ShowBasicOneButtonPopup(Action("ok"), "Done", "", "Great");
    EXPECT_EQ(oneButton->okButtonTitle->text(), "Great");
}

TEST_F(PopupTest, AnEmptySecondLineHidesItsElementAndATextShowsIt) {
    views->ShowBasicPopup(Action("ok"), nullptr, "Main", "");
    EXPECT_FALSE(basic->subMessage->gameObject().activeSelf());
    // Both shows use the same popup object. The first one switched `subMessage` off, so the second
    // must switch it on again, not just set its text.
    views->RemoveView(basic);
    views->ShowBasicPopup(Action("ok"), nullptr, "Main", "Second line");
    EXPECT_TRUE(basic->subMessage->gameObject().activeSelf());
    EXPECT_EQ(basic->subMessage->text(), "Second line");
}

TEST_F(PopupTest, PopupShowsWithBlurAndHidesWithoutIt) {
    // Drops what was recorded before, so the list holds this popup alone: `true` from the show,
    // `false` from the close.
    game.app.backBlurs.clear();
    views->ShowBasicPopup(Action("ok"), nullptr, "Main");
    EXPECT_TRUE(basic->gameObject().activeSelf());
    views->BackView();
    EXPECT_FALSE(basic->gameObject().activeSelf());
    EXPECT_EQ(game.app.backBlurs, (std::vector<bool>{true, false}));
}

TEST_F(PopupTest, ShortCutsPushFirstAndFillAfter) {
    basic->mainMessage->SetText("old text");
    std::string textWhenShown;
    // Runs inside the push, before the texts are set. A handler that reads a popup's texts here
    // still gets those of the previous show.
    views->OnFrontViewChanged = [&] { textWhenShown = basic->mainMessage->text(); };
    views->ShowBasicPopup(Action("ok"), nullptr, "new text");
    EXPECT_EQ(textWhenShown, "old text");
    EXPECT_EQ(basic->mainMessage->text(), "new text");
}

// How a popup is closed, and which of its actions were given.
enum class Close { Back, OkPress, CancelPress };
// One way to close a popup: `ok` and `cancel` say whether that action is given or null, and `ran`
// is the exact list expected afterwards. `name` becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct DismissCase {
    const char* name;
    Close close;
    bool ok, cancel;
    Lines ran;
};

// `PopupTest` is already a gtest fixture, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class TwoButtonDismissal : public PopupTest, public ::testing::WithParamInterface<DismissCase> {};

TEST_P(TwoButtonDismissal, RunsTheRightActionOnce) {
    const DismissCase& c = GetParam();
    for (int kind = 0; kind < 2; ++kind) {  // the basic popup and the ad-coin popup share the rules
        // Both rounds write to the same list, so the second would otherwise start with the first
        // one's actions.
        ran.clear();
        UIView* popup = nullptr;
        if (kind == 0) {
            views->ShowBasicPopup(c.ok ? Action("ok") : nullptr, c.cancel ? Action("cancel") : nullptr, "Main");
            popup = basic;
        } else {
            // Keeps the order of the basic shortcut: push first, fill after.
            popup = views->PushView<UIAdCoinPopup>();
            adCoin->Create(c.ok ? Action("ok") : nullptr, c.cancel ? Action("cancel") : nullptr, 100);
        }
        // Back acts on the front view, so with anything else in front the next step would close
        // the wrong one.
        ASSERT_EQ(views->GetFrontView(), popup);
        if (c.close == Close::Back) EXPECT_TRUE(views->BackView());
        else if (kind == 0) c.close == Close::OkPress ? basic->OnOKClick() : basic->OnCancelClick();
        else c.close == Close::OkPress ? adCoin->OnOKClick() : adCoin->OnCancelClick();
        EXPECT_EQ(ran, c.ran) << (kind == 0 ? "UIBasicPopup" : "UIAdCoinPopup");
        EXPECT_EQ(views->GetCount(), 1) << "the popup closed";
        // Removing a view that is no longer open still runs its hide and remove steps, so the
        // popup must not run an action from them a second time.
        views->RemoveView(popup);  // a later removal runs nothing more
        EXPECT_EQ(ran, c.ran);
    }
}

// Back runs cancel when both actions are given and ok when ok stands alone. With cancel alone it
// runs nothing, so a cancel action without an ok is lost on Back. A cancel press without a cancel
// action ends like Back and runs ok.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoButtonDismissal,
    ::testing::Values(DismissCase{"BackRunsCancel", Close::Back, true, true, {"cancel"}},
                      DismissCase{"BackWithOnlyOkRunsOk", Close::Back, true, false, {"ok"}},
                      DismissCase{"BackWithoutOkRunsNothing", Close::Back, false, true, {}},
                      DismissCase{"OkPressRunsOk", Close::OkPress, true, true, {"ok"}},
                      DismissCase{"CancelPressRunsCancel", Close::CancelPress, true, true, {"cancel"}},
                      DismissCase{"CancelPressWithoutCancelRunsOkThroughDismissal", Close::CancelPress, true, false, {"ok"}},
                      DismissCase{"OkPressWithoutActionsRunsNothing", Close::OkPress, false, false, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PopupTest, OneButtonAndAttendancePopupsRunTheirActionOnBackOrPress) {
    views->ShowBasicOneButtonPopup(Action("one-back"), "Main");
    views->BackView();
    views->ShowBasicOneButtonPopup(Action("one-press"), "Main");
    oneButton->OnOKClick();
    views->PushView<UIAttendanceNextPopup>();
    attendanceNext->Create(Action("next-back"), 1500);
    EXPECT_EQ(attendanceNext->reward->text(), "1,500");
    views->BackView();
    EXPECT_EQ(ran, (Lines{"one-back", "one-press", "next-back"}));
    EXPECT_EQ(views->GetCount(), 1);
}

TEST_F(PopupTest, AnOkActionThatReopensThePopupKeepsTheNewActions) {
    // The action opens the same popup object again while its own OK click is still being handled.
    // Anything the click does after running the action, such as clearing actions or closing, would
    // hit the second popup.
    views->ShowBasicPopup(
        [this] {
            ran.push_back("first ok");
            views->ShowBasicPopup(Action("second ok"), Action("second cancel"), "Second");
        },
        Action("first cancel"), "First");
    basic->OnOKClick();
    EXPECT_EQ(ran, (Lines{"first ok"}));
    EXPECT_EQ(views->GetFrontView(), basic);
    EXPECT_TRUE(basic->gameObject().activeSelf());
    EXPECT_EQ(basic->mainMessage->text(), "Second");
    // Back picks the second cancel, so neither action of the first show is left in the popup.
    views->BackView();
    EXPECT_EQ(ran, (Lines{"first ok", "second cancel"}));
}

TEST_F(PopupTest, AdCoinPopupTextsCarryTheAmount) {
    views->PushView<UIAdCoinPopup>();
    adCoin->Create(nullptr, nullptr, 300);
    EXPECT_EQ(adCoin->mainMessage->text(), "Watch a video for coins?");
    EXPECT_EQ(adCoin->subMessage->text(), "You get 300 coins.");
}

TEST_F(PopupTest, ShownPopupsAreLoggedWithTheirTextsInOrder) {
    // Both actions are null, yet the log still carries the default button titles: it records
    // texts, not whether a button does something.
    views->ShowBasicPopup(nullptr, nullptr, "A", "a");
    views->ShowBasicOneButtonPopup(nullptr, "B");
    const auto& log = UIPopupView::ShownLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["view"], "UIBasicPopup");
    EXPECT_EQ(log[0]["main"], "A");
    EXPECT_EQ(log[0]["cancel"], "Cancel");
    EXPECT_EQ(log[1]["view"], "UIBasicOneButtonPopup");
    EXPECT_EQ(log[1]["ok"], "OK");
}

class ToastTest : public PopupFixture {};

TEST_F(ToastTest, ASecondToastReplacesTheTextAndRestartsTheTime) {
    views->ShowBasicToast("first");
    Seconds(3.0);
    views->ShowBasicToast("second");
    EXPECT_EQ(toast->message->text(), "second");
    Seconds(4.0);   // 7 s after the first, 4 s after the second
    // Without the restart the first show's 4.5 s would have run out 1.5 s into the last wait.
    EXPECT_TRUE(toast->gameObject().activeSelf());
    // Now 4.6 s after the second show, just past the 4.5 s limit.
    Seconds(0.6);
    EXPECT_FALSE(toast->gameObject().activeSelf());
}

TEST_F(ToastTest, ToastHidesItself4Point5SecondsAfterShow) {
    views->ShowTopToast("hello");
    EXPECT_TRUE(topToast->gameObject().activeSelf());
    // The checks at 4.4 s and 4.6 s enclose the 4.5 s limit with 0.1 s on each side, so a frame
    // more or less does not matter.
    Seconds(4.4);
    EXPECT_TRUE(topToast->gameObject().activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(topToast->gameObject().activeSelf());
    ASSERT_EQ(UIToast::ShownLog().size(), 1u);
    EXPECT_EQ(UIToast::ShownLog()[0]["toast"], "UITopToast");
}

TEST_F(ToastTest, IndicatorFadesInAndOutAndAShowTakesOverAHide) {
    views->ShowIndicator();
    EXPECT_FLOAT_EQ(indicator->canvasGroup->alpha, 0.0f);
    // The fade-in is half way at 0.4 s and full by 0.9 s; the fade-out below is twice as fast,
    // half way at 0.2 s.
    Seconds(0.4);
    EXPECT_NEAR(indicator->canvasGroup->alpha, 0.5f, 0.03f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(indicator->canvasGroup->alpha, 1.0f);
    views->HideIndicator();
    Seconds(0.2);
    EXPECT_NEAR(indicator->canvasGroup->alpha, 0.5f, 0.05f);
    views->ShowIndicator();  // takes over: from 0 again, and the hide never switches it off
    // Longer than the whole fade-out, which is over within 0.5 s, so a hide that was still running
    // would have switched the object off by now.
    Seconds(1.0);
    EXPECT_TRUE(indicator->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(indicator->canvasGroup->alpha, 1.0f);
    views->HideIndicator();
    Seconds(0.5);
    EXPECT_FALSE(indicator->gameObject().activeSelf());
}

}  // namespace
