/*
 * Plays tween animations on one panel and reads its alpha, scale and height after a counted number
 * of frames. Add prepares an animation on the hidden panel, showing the panel starts it, and Idle
 * moves time on. The expected values count 60 frames to a second and use linear easing, so half
 * the frames give half the change.
 */
#include "UIFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweenAnimation.h"

namespace {

class UITweenAnimationTest : public UIFixture {
protected:
    engine::Object* element = nullptr;
    // The first call makes the panel and later calls add to the same one, so several animations
    // can run together. The panel's own values, y = 100, scale 1 and alpha 1, are the layout
    // values the tests expect back.
    engine::UITweenAnimation* Add(engine::UITweenAnimation::Kind kind, bool from, glm::vec3 value, float duration,
                                  float delay = 0.0f) {
        if (!element) {
            element = &Box("Panel", nullptr, {200, 200}, {0, 100})->gameObject();
            element->AddComponent<engine::CanvasGroup>();
        }
        // Hidden before the component is added, so that nothing plays until its fields are filled
        // in and the test shows the panel.
        element->SetActive(false);
        auto* a = element->AddComponent<engine::UITweenAnimation>();
        a->kind = kind;
        a->from = from;
        a->value = value;
        a->duration = duration;
        a->delay = delay;
        a->ease = engine::Ease::Linear;
        return a;
    }
    float Alpha() const { return element->GetComponent<engine::CanvasGroup>()->alpha; }
    float Scale() const { return element->transform().localScale().x; }
    float Y() const { return engine::RectTransform::Of(*element)->anchoredPosition.y; }
};

TEST_F(UITweenAnimationTest, PlaysWhenShownFromItsValueToTheLayoutValue) {
    Add(engine::UITweenAnimation::Kind::Scale, true, glm::vec3(0.0f), 0.5f);
    element->SetActive(true);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);  // a "from" animation starts at once
    Idle(15);
    EXPECT_NEAR(Scale(), 0.5f, 1e-3f);
    Idle(15);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UITweenAnimationTest, PlayForwardReplaysFromTheBeginningEachTime) {
    auto* fade = Add(engine::UITweenAnimation::Kind::Fade, true, glm::vec3(0.0f), 1.0f);
    int completions = 0;
    fade->onComplete.AddListener([&] { ++completions; });
    element->SetActive(true);
    Idle(30);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-3f);
    engine::UITweenAnimation::PlayForwardAll(*element);
    // The restart shows at once, before a frame has run.
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    Idle(60);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(completions, 1);  // the first run was replaced, not completed
    engine::UITweenAnimation::PlayForwardAll(*element);
    Idle(60);
    EXPECT_EQ(completions, 2);
}

TEST_F(UITweenAnimationTest, MovesAndToAnimationsAndDelaysCombine) {
    Add(engine::UITweenAnimation::Kind::Move, true, {0, -300, 0}, 0.5f);
    Add(engine::UITweenAnimation::Kind::Scale, false, glm::vec3(2.0f), 0.5f, 0.5f);
    element->SetActive(true);
    // A move's value is an offset from the layout position: 100 - 300 = -200.
    EXPECT_FLOAT_EQ(Y(), -200.0f);
    Idle(30);
    EXPECT_FLOAT_EQ(Y(), 100.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);  // still waiting for its delay
    Idle(15);
    // 45 frames are 0.75 s, less the delay of 0.5 s: halfway from 1 to 2.
    EXPECT_NEAR(Scale(), 1.5f, 1e-3f);
    Idle(15);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    // A replay of both starts from the layout's values again.
    engine::UITweenAnimation::PlayForwardAll(*element);
    EXPECT_FLOAT_EQ(Y(), -200.0f);
    // The delayed scale must also return to 1 right away, not stay at 2 until its delay is over.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UITweenAnimationTest, HidingTheElementStopsItsAnimation) {
    Add(engine::UITweenAnimation::Kind::Scale, true, glm::vec3(0.0f), 1.0f);
    element->SetActive(true);
    Idle(30);
    element->SetActive(false);
    const float frozen = Scale();
    Idle(30);
    // Left running, these 30 frames would have finished the animation at scale 1.
    EXPECT_FLOAT_EQ(Scale(), frozen);
}

}  // namespace
