// The screens' one fade: the alpha runs 0 to 1 (or down to 0), the input receiver is off while it
// runs and on from the chosen point of the fade-in, the object hides at the end of a fade-out
// when asked, and a new fade replaces the running one.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UIFixture.h"
#include "src/ui/UIViewFade.h"

namespace {

class UIViewFadeTest : public UIFixture {
protected:
    engine::Object* screen = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::GraphicRaycaster* input = nullptr;
    engine::Tween tween;
    void SetUp() override {
        UIFixture::SetUp();
        screen = &Box("Screen", nullptr, {1080, 1920})->gameObject();
        group = screen->AddComponent<engine::CanvasGroup>();
        input = screen->AddComponent<engine::GraphicRaycaster>();
    }
    engine::Component& owner() { return *group; }
};

TEST_F(UIViewFadeTest, FadeInTakesInputFromTheChosenPoint) {
    struct Case {
        float inputAt;
        double seconds;   // into a 1 s linear fade
        bool input;
    };
    for (const Case& c : {Case{0.5f, 0.3, false}, Case{0.5f, 0.6, true}, Case{1.0f, 0.9, false}, Case{1.0f, 1.05, true}}) {
        SCOPED_TRACE(testing::Message() << c.inputAt << " at " << c.seconds);
        int inputCalls = 0;
        UIViewFade::FadeIn(tween, owner(), group, input,
                           {.seconds = 1.0f, .inputAt = c.inputAt, .ease = engine::Ease::Linear, .onInput = [&] { ++inputCalls; }});
        EXPECT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(input->enabled());
        Seconds(c.seconds);
        EXPECT_NEAR(group->alpha, std::min(1.0, c.seconds), 0.02);
        EXPECT_EQ(input->enabled(), c.input);
        EXPECT_EQ(inputCalls > 0, c.input);
    }
}

TEST_F(UIViewFadeTest, FadeOutHidesAtTheEndOnlyWhenAskedAndANewFadeReplacesTheRunningOne) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide);
        screen->SetActive(true);
        UIViewFade::FadeIn(tween, owner(), group, input, {.seconds = 1.0f});
        Seconds(0.2);
        UIViewFade::FadeOut(tween, owner(), group, input, {.seconds = 0.5f, .from = group->alpha, .hideAtEnd = hide});
        EXPECT_FALSE(input->enabled());
        Seconds(0.6);
        EXPECT_EQ(group->alpha, 0.0f) << "the fade-in no longer runs";
        EXPECT_FALSE(input->enabled());
        EXPECT_EQ(screen->activeSelf(), !hide);
    }
}

}  // namespace
