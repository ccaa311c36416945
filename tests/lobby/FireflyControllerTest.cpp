/*
 * Runs fireflies frame by frame through the engine fixture and samples their local position and
 * scale after each frame. Extremes gathered over ten seconds are compared with bounds worked out
 * from the controller's own drift and the starting scale, so the checks hold for whatever motion
 * curve is used. A second test switches the parent land off and expects the position to freeze.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "src/lobby/FireflyController.h"

namespace {

class FireflyControllerTest : public EngineFixture {
protected:
    // Place and scale are set before the component is added, so the controller finds its final
    // values however early it reads them.
    engine::Object* Firefly(glm::vec3 at, float scale) {
        engine::Object* o = engine::Object::Create("Firefly");
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalScale(glm::vec3(scale));
        o->AddComponent<FireflyController>();
        return o;
    }
};

// It drifts around its place, never further than its drift on any axis, and its light swells and
// fades between its two scales; two fireflies do not move as one.
TEST_F(FireflyControllerTest, DriftsAroundItsPlaceAndGlowsOnAndOff) {
    const glm::vec3 home{2.0f, 3.0f, 4.0f};
    engine::Object* a = Firefly(home, 0.2f);
    engine::Object* b = Firefly(home, 0.2f);
    const float drift = a->GetComponent<FireflyController>()->drift;
    // The scale should stay within 0.11 to 0.23, so starting smallest at 1 and largest at 0 lets
    // the first sample replace both.
    float furthest = 0.0f, smallest = 1.0f, largest = 0.0f, apart = 0.0f;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        const glm::vec3 p = a->transform().localPosition();
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(p[axis] - home[axis]), drift + 1e-4f);
        furthest = std::max(furthest, glm::length(p - home));
        smallest = std::min(smallest, a->transform().localScale().x);
        largest = std::max(largest, a->transform().localScale().x);
        // Both share one home, so any distance between them comes from their motion alone.
        apart = std::max(apart, glm::length(p - b->transform().localPosition()));
    }
    EXPECT_GT(furthest, drift * 0.5f) << "it hardly moves";
    EXPECT_GE(smallest, 0.2f * 0.55f - 1e-4f);
    EXPECT_LE(largest, 0.2f * 1.15f + 1e-4f);
    EXPECT_GT(largest - smallest, 0.2f * 0.3f) << "its light does not change";
    EXPECT_GT(apart, drift * 0.2f) << "two fireflies move as one";
}

TEST_F(FireflyControllerTest, StaysPutWhileItsLandIsAway) {
    engine::Object* land = engine::Object::Create("Land");
    engine::Object* f = Firefly({1.0f, 1.0f, 1.0f}, 0.2f);
    f->SetParent(land);
    Frames(30);
    land->SetActive(false);
    const glm::vec3 before = f->transform().localPosition();
    Frames(60);
    EXPECT_EQ(f->transform().localPosition(), before);
}

}  // namespace
