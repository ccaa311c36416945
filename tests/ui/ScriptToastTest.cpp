/*
 * Steps a hand-built script toast through its entrance, rest and exit, and checks the alpha,
 * height and gradient offset at chosen times. Two tests without the fixture check the colour
 * formula of the gradient and that the state output carries popups and toasts. Tweens and the
 * toast log are shared by the whole process, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include "engine/app/ScriptDriver.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/UIGradient2.h"
#include "src/ui/UIPopupView.h"
#include "src/ui/UIScriptToast.h"
#include "src/ui/UIToast.h"

namespace {

class ScriptToastTest : public EngineFixture {
protected:
    UIScriptToast* toast = nullptr;
    engine::RectTransform* line = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        engine::TweenManager::Main().KillAll();
        // The log is static; the later check for exactly one entry needs it empty here.
        UIToast::ClearShownLog();
        engine::Object* o = engine::Object::Create("ScriptToast");
        o->AddComponent<engine::RectTransform>();
        toast = o->AddComponent<UIScriptToast>();
        toast->canvasGroup = o->AddComponent<engine::CanvasGroup>();
        engine::Object* l = engine::Object::Create("Line", o);
        line = l->AddComponent<engine::RectTransform>();
        // The resting height. The entrance must end exactly here, so the test measures its start
        // against 100.
        line->anchoredPosition = {0.0f, 100.0f};
        toast->script = l->AddComponent<engine::Text>();
        toast->gradient2 = l->AddComponent<UIGradient2>();
        // Starts switched off, so the active check after `Show` proves that `Show` itself switches
        // it on.
        o->SetActive(false);
    }
    void TearDown() override {
        // Tweens go before the base fixture is torn down, so none is left pointing at this test's
        // objects.
        engine::TweenManager::Main().KillAll();
        EngineFixture::TearDown();
    }
};

TEST_F(ScriptToastTest, ShowFadesInRisesAndSweepsOnceThenHideFadesOut) {
    toast->Show("A tree grew here!");
    EXPECT_TRUE(toast->gameObject().activeSelf());
    EXPECT_EQ(toast->script->text(), "A tree grew here!");
    Frames(1);
    EXPECT_LT(toast->canvasGroup->alpha, 0.05f);
    // Starting 55 below 100 gives 45, and the limit of 50 leaves room for the first frame's rise.
    EXPECT_LT(line->anchoredPosition.y, 100.0f - 50.0f) << "starts 55 below its place";
    Seconds(1.0);
    EXPECT_NEAR(toast->canvasGroup->alpha, 0.5f, 0.02f);
    // The fade runs on the group alone; the text's own alpha stays full, or the two would
    // multiply.
    EXPECT_FLOAT_EQ(toast->script->color.a, 1.0f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(line->anchoredPosition.y, 100.0f);
    // -1 is the end of the sweep, where the gradient gives the plain base colour again.
    EXPECT_FLOAT_EQ(toast->gradient2->Offset, -1.0f);
    Seconds(5.0);
    EXPECT_TRUE(toast->gameObject().activeSelf()) << "stays until Hide";
    toast->Hide();
    // The exit ends between 1.4 s and 1.6 s after `Hide`; until then the object must stay active
    // for the fade to be seen.
    Seconds(1.4);
    EXPECT_TRUE(toast->gameObject().activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(toast->gameObject().activeSelf());
    ASSERT_EQ(UIToast::ShownLog().size(), 1u);
    EXPECT_EQ(UIToast::ShownLog()[0]["toast"], "UIScriptToast");
}

// The highlight is full at 0 and gone at 1 and -1. At 0.5 it is mixed in by half, so green goes
// from 1 towards 0 and gives 0.5. Alpha comes from `baseColor` alone: 0.8 at the peak too,
// although the highlight has 1.0.
TEST(UIGradient2, TheBandPeaksInTheMiddleOfItsSweepAndKeepsTheAlpha) {
    UIGradient2 g;
    g.baseColor = {1.0f, 1.0f, 1.0f, 0.8f};
    g.highlight = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(g.ColorAt(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
    EXPECT_EQ(g.ColorAt(-1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
    EXPECT_EQ(g.ColorAt(0.0f), glm::vec4(1.0f, 0.0f, 0.0f, 0.8f));
    EXPECT_NEAR(g.ColorAt(0.5f).g, 0.5f, 1e-6f);
}

TEST(StateOutput, PopupsAndToastsAreMembersOfTheState) {
    engine::Engine engine;
    const nlohmann::json state = engine::ScriptDriver::BuildState(engine);
    // The state is const, and reading a missing key from a const json object is undefined, so both
    // members are asserted before they are read.
    ASSERT_TRUE(state.contains("popups"));
    ASSERT_TRUE(state.contains("toasts"));
    EXPECT_EQ(state["popups"], UIPopupView::OpenPopups());
    EXPECT_EQ(state["toasts"], UIToast::ShownLog());
}

}  // namespace
