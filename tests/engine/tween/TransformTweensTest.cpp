/*
 * Checks the tween shortcuts for transforms: moves, turns, scales and punches, stopping them by
 * transform, and what happens when their object is destroyed. The tests start tweens on a manager
 * of their own and advance it by hand in steps of 1/60 s, so durations turn into step counts: 0.5
 * s is 30 steps. The engine only holds the objects here and is not stepped. Values are read part
 * way and at the end, where most must match exactly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/MathUtil.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/tween/TransformTweens.h"

using engine::Ease;
using engine::Object;
using engine::Transform;
using engine::Tween;
using engine::TweenManager;

namespace {

class TransformTweensTest : public EngineFixture {
protected:
    // One sixtieth has no exact float form, yet the tests expect a tween to end on the very step
    // its duration works out to, such as the thirtieth for 0.5 s.
    static constexpr float kTweenStep = 1.0f / 60.0f;
    // Belongs to the derived fixture, so it is destroyed before the engine in the base class.
    TweenManager manager;

    void Steps(int n) {
        for (int i = 0; i < n; ++i) manager.Update(kTweenStep, kTweenStep);
    }
};

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The sign is dropped because q and -q are the same rotation; the bound allows about half a
// degree.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.99999f; }

struct MoveCase {
    const char* name;
    std::function<Tween(Transform&, TweenManager&)> start;  // a 0.5 s tween
    // Picks the value to compare, so one table can hold both moves and scales.
    std::function<glm::vec3(Transform&)> read;
    glm::vec3 end;
};

TEST_F(TransformTweensTest, ShortcutsMoveAndScaleToExactlyTheirEnd) {
    // The parent set up below stands at x = 10 with scale 2, so the world target (12, 4, 0) is
    // local (1, 2, 0): (12 - 10) / 2 and 4 / 2. The moves along one axis must leave the other two
    // at their start values of 0.5 or 0.25.
    const MoveCase cases[] = {
        {"local move", [](Transform& t, TweenManager& m) { return engine::DOLocalMove(t, {1, 2, 3}, 0.5f, m); },
         [](Transform& t) { return t.localPosition(); }, {1, 2, 3}},
        {"world move under a moved, scaled parent",
         [](Transform& t, TweenManager& m) { return engine::DOMove(t, {12, 4, 0}, 0.5f, m); },
         [](Transform& t) { return t.localPosition(); }, {1, 2, 0}},
        {"local x only", [](Transform& t, TweenManager& m) { return engine::DOLocalMoveX(t, -3, 0.5f, m); },
         [](Transform& t) { return t.localPosition(); }, {-3, 0.5f, 0.25f}},
        {"local y only", [](Transform& t, TweenManager& m) { return engine::DOLocalMoveY(t, 7, 0.5f, m); },
         [](Transform& t) { return t.localPosition(); }, {0.5f, 7, 0.25f}},
        {"uniform scale", [](Transform& t, TweenManager& m) { return engine::DOScale(t, 1.2f, 0.5f, m); },
         [](Transform& t) { return t.localScale(); }, {1.2f, 1.2f, 1.2f}},
        {"scale", [](Transform& t, TweenManager& m) { return engine::DOScale(t, glm::vec3(0.1f, 2, 3), 0.5f, m); },
         [](Transform& t) { return t.localScale(); }, {0.1f, 2, 3}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object* parent = Object::Create("parent");
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetLocalScale({2, 2, 2});
        Object* o = Object::Create("o", parent);
        o->transform().SetLocalPosition({0.5f, 0.5f, 0.25f});
        Tween t = c.start(o->transform(), manager);
        // One step short of the end the tween must still be running; the thirtieth step finishes
        // it.
        Steps(29);
        EXPECT_TRUE(t.IsActive());
        Steps(1);
        EXPECT_FALSE(t.IsActive());
        ExpectVec(c.read(o->transform()), c.end);
        Object::DestroyImmediate(parent);
    }
}

TEST_F(TransformTweensTest, RotationsTakeTheShortestWayUnlessToldOtherwise) {
    Object* o = Object::Create("o");
    // From 350 to 10 degrees the short way is 20 degrees forward, the long way 340 back.
    o->transform().SetLocalEulerAngles({0, 350, 0});
    engine::DOLocalRotate(o->transform(), {0, 10, 0}, 1.0f, true, manager).SetEase(Ease::Linear);
    Steps(30);
    // Half way along the short way (through 0), not the long way round through 180.
    EXPECT_TRUE(SameRotation(o->transform().localRotation(), glm::quat(1, 0, 0, 0)));
    Steps(30);
    EXPECT_TRUE(SameRotation(o->transform().localRotation(), engine::QuatFromEuler({0, 10, 0})));

    Object* spinner = Object::Create("spinner");
    // With false the angles are taken as given, so 360 is a full turn. By the shortest way nothing
    // would move, since 360 and 0 are the same rotation.
    engine::DORotate(spinner->transform(), {0, 360, 0}, 1.0f, false, manager).SetEase(Ease::Linear);
    Steps(30);
    EXPECT_TRUE(SameRotation(spinner->transform().rotation(), engine::QuatFromEuler({0, 180, 0})));
    Steps(30);
    EXPECT_TRUE(SameRotation(spinner->transform().rotation(), glm::quat(1, 0, 0, 0)));
}

TEST_F(TransformTweensTest, EntryScalesAndTurnsSideBySideThenSettles) {
    // The play screen's entry: scale up from nothing while turning half round, then settle.
    Object* model = Object::Create("model");
    const glm::vec3 euler(10, 20, 0);
    model->transform().SetLocalEulerAngles(euler);
    // From puts the scale at zero right away instead of on the first update, so the model does not
    // show at full size for a moment.
    engine::DOScale(model->transform(), 1.05f, 1.0f, manager).SetEase(Ease::OutQuint).From(glm::vec3(0.0f));
    engine::DOLocalRotate(model->transform(), euler, 0.85f, true, manager)
        .SetEase(Ease::OutQuint)
        .From(euler + glm::vec3(0, 180, 0));
    // This waits while the first scale runs and must not replace it. Its start value has to be
    // read when the delay is over: read now, it would be 0 instead of 1.05.
    engine::DOScale(model->transform(), 1.0f, 1.0f, manager).SetEase(Ease::OutQuint).SetDelay(1.0f);
    // Both start values are applied at once.
    EXPECT_EQ(model->transform().localScale(), glm::vec3(0.0f));
    EXPECT_TRUE(SameRotation(model->transform().localRotation(), engine::QuatFromEuler(euler + glm::vec3(0, 180, 0))));
    // 51 steps are the 0.85 s of the turn; nine more make up the full second of the first scale.
    Steps(51);
    EXPECT_TRUE(SameRotation(model->transform().localRotation(), engine::QuatFromEuler(euler)));
    Steps(9);
    EXPECT_EQ(model->transform().localScale(), glm::vec3(1.05f));  // the first scale ended exactly
    Steps(30);
    const float settling = model->transform().localScale().x;
    // Half way through the second scale the value lies between both ends, which shows that it set
    // out from 1.05.
    EXPECT_LT(settling, 1.05f);
    EXPECT_GT(settling, 1.0f);
    Steps(30);
    EXPECT_EQ(model->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TransformTweensTest, ButtonReleasedEarlyShrinksBackFromWhereItWas) {
    Object* button = Object::Create("button");
    const glm::vec3 original(1.0f);
    engine::DOKill(button->transform(), false, manager);
    // 0.1 s is six steps, so after three linear ones the scale has gone half of the way from 1 to
    // 1.1.
    engine::DOScale(button->transform(), original * 1.1f, 0.1f, manager).SetEase(Ease::Linear);
    Steps(3);
    const float reached = button->transform().localScale().x;
    EXPECT_NEAR(reached, 1.05f, 1e-4f);
    // With false the tween stops where it is; completing it would jump to 1.1 first.
    engine::DOKill(button->transform(), false, manager);
    engine::DOScale(button->transform(), original, 0.1f, manager).SetEase(Ease::Linear);
    Steps(1);
    // The way back covers the remaining 0.05 in the full six steps, so the first one takes off a
    // sixth: about 1.0417.
    EXPECT_NEAR(button->transform().localScale().x, reached - (reached - 1.0f) / 6.0f, 1e-4f);
    Steps(5);
    EXPECT_EQ(button->transform().localScale(), original);
}

TEST_F(TransformTweensTest, KillByTransformStopsItsMovesRotationsAndScalesOnly) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    Tween move = engine::DOLocalMove(a->transform(), {1, 0, 0}, 1.0f, manager);
    Tween turn = engine::DOLocalRotate(a->transform(), {0, 90, 0}, 1.0f, true, manager);
    Tween scale = engine::DOScale(a->transform(), 2.0f, 1.0f, manager);
    Tween other = engine::DOScale(b->transform(), 2.0f, 1.0f, manager);
    Steps(10);
    EXPECT_TRUE(move.IsActive() && turn.IsActive() && scale.IsActive());  // side by side
    // Returns how many tweens it stopped: the move, the turn and the scale of a, but not the scale
    // of b.
    EXPECT_EQ(engine::DOKill(a->transform(), false, manager), 3);
    EXPECT_FALSE(move.IsActive() || turn.IsActive() || scale.IsActive());
    EXPECT_TRUE(other.IsActive());
    // A second move replaces the first but leaves the scale running.
    Tween scale2 = engine::DOScale(a->transform(), 3.0f, 1.0f, manager);
    Tween move1 = engine::DOLocalMove(a->transform(), {1, 0, 0}, 1.0f, manager);
    Steps(1);
    // A move along Y alone still replaces the running move of the whole position. Left side by
    // side, both would go on writing to the same position.
    Tween move2 = engine::DOLocalMoveY(a->transform(), 4.0f, 1.0f, manager);
    Steps(1);
    EXPECT_FALSE(move1.IsActive());
    EXPECT_TRUE(move2.IsActive());
    EXPECT_TRUE(scale2.IsActive());
}

TEST_F(TransformTweensTest, DestroyedObjectEndsItsTweensSilently) {
    Object* o = Object::Create("o");
    int calls = 0;
    // Completion adds 100, so a stray completion stands out from ordinary updates in the count.
    Tween t = engine::DOLocalMove(o->transform(), {5, 0, 0}, 1.0f, manager).OnUpdate([&] { ++calls; }).OnComplete([&] {
        calls += 100;
    });
    Tween punch = engine::DOPunchScale(o->transform(), {1, 1, 1}, 1.0f, 10, 1.0f, manager);
    Steps(10);
    const int before = calls;
    // Destroying the object must end both tweens at once, without waiting for the next update that
    // would write to a transform that is gone.
    Object::DestroyImmediate(o);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(punch.IsActive());
    // Completing through a handle whose tween has ended must do nothing, so neither callback runs.
    t.Complete();
    // Runs well past the one second the tweens would have lasted.
    Steps(100);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TransformTweensTest, PunchesReturnExactlyToWhereTheyStarted) {
    Object* coin = Object::Create("coin");
    coin->transform().SetLocalPosition({3, 1, 0});
    coin->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    // Four loops of 0.15 s make 0.6 s, or 36 steps, while the scale punch below ends after 30. The
    // loop therefore runs until both are done.
    Tween jolt = engine::DOPunchPosition(coin->transform(), {0, 5, 0}, 0.15f, 10, 1.0f, manager).SetLoops(4);
    Tween pop = engine::DOPunchScale(coin->transform(), {0.2f, 0.2f, 0.2f}, 0.5f, 10, 1.0f, manager);
    float highest = 0.0f;
    for (int i = 0; i < 36; ++i) {
        Steps(1);
        highest = std::max(highest, coin->transform().localPosition().y);
    }
    // Above 1 proves that the coin moved at all; 6 is the resting height of 1 plus the full punch
    // of 5.
    EXPECT_GT(highest, 1.0f);
    EXPECT_LE(highest, 6.0f);
    EXPECT_FALSE(jolt.IsActive());
    EXPECT_FALSE(pop.IsActive());
    // Compared exactly, because any remainder would add up when punches are repeated on the same
    // object.
    EXPECT_EQ(coin->transform().localPosition(), glm::vec3(3, 1, 0));
    EXPECT_EQ(coin->transform().localScale(), glm::vec3(0.8f));
}

}  // namespace
