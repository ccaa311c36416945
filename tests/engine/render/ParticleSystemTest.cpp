/*
 * Drives ParticleSystem through its life: emission by bursts and rate, ageing, stopping, motion,
 * and finally quads for drawing. Make gives a silent system, a test sets the few fields it cares
 * about, then Play emits the bursts at time 0 and Simulate moves time on by hand. Only the frame
 * test lets the engine's clock do this. Results are read as counts or as particles copied out by
 * GetParticles, and changes to such a copy take effect only once SetParticles hands it back.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Canvas2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

using engine::ParticleSystem;
using Particle = engine::ParticleSystem::Particle;

namespace {

class ParticleSystemTest : public EngineFixture {
protected:
    // A stopped, empty system with no emission, long-lived particles and a fixed seed.
    ParticleSystem* Make(const char* name = "fx") {
        ParticleSystem* ps = engine::Object::Create(name)->AddComponent<ParticleSystem>();
        // Stopping and clearing come before the fields are set, so no particle born under the
        // default settings is left to upset the counts.
        ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
        ps->rateOverTime = 0.0f;
        // Longer than the time simulated by the tests that keep this value, so their counts change
        // through emission alone and not through expiry.
        ps->startLifetime = 10.0f;
        ps->duration = 5.0f;
        ps->looping = false;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountsAtTheirTimes) {
    struct Case {
        const char* what;
        std::vector<ParticleSystem::Burst> bursts;
        bool looping;
        float duration;
        float seconds;
        int expected;
    };
    // A burst is a time and a count. The looping row has a cycle of 1 s, so by 2.5 s the burst has
    // gone out at 0, 1 and 2, which makes 3 * 4 = 12 particles.
    const Case cases[] = {
        {"burst at 0 goes out on Play", {{0.0f, 20}}, false, 1.0f, 0.0f, 20},
        {"later burst waits for its time", {{0.0f, 3}, {0.5f, 5}}, false, 1.0f, 0.4f, 3},
        {"later burst after its time", {{0.0f, 3}, {0.5f, 5}}, false, 1.0f, 0.6f, 8},
        {"bursts in any list order", {{0.5f, 5}, {0.0f, 3}}, false, 1.0f, 0.6f, 8},
        {"looping repeats every cycle", {{0.0f, 4}}, true, 1.0f, 2.5f, 12},
        {"not looping fires once", {{0.0f, 4}}, false, 1.0f, 2.5f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make();
        ps->bursts = c.bursts;
        ps->looping = c.looping;
        ps->duration = c.duration;
        ps->Play();
        // The small slack keeps rounding in the summed t from adding a step: 0.4 s takes exactly
        // four. At 0 s the loop does not run at all, so that row counts what Play itself emitted.
        for (float t = 0; t < c.seconds - 1e-4f; t += 0.1f) ps->Simulate(0.1f);
        EXPECT_EQ(ps->particleCount(), c.expected);
    }
}

TEST_F(ParticleSystemTest, RateEmitsPerSecondAndMaxParticlesCaps) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 30.0f;
    ps->Play();
    for (int i = 0; i < 60; ++i) ps->Simulate(1.0f / 60.0f);
    // Sixty steps of 1/60 s make one second, hence 30; the tolerance of one allows for rounding at
    // the last emission.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ParticleSystem* capped = Make("capped");
    capped->rateOverTime = 1000.0f;
    capped->maxParticles = 20;
    capped->bursts = {{0.0f, 50}};
    capped->Play();
    EXPECT_EQ(capped->particleCount(), 20);
    // The burst of 50 was already cut to 20 on Play. Those live for 10 s, so no slot comes free
    // during this second and the rate of 1000 adds nothing.
    capped->Simulate(1.0f);
    EXPECT_EQ(capped->particleCount(), 20);
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 1.0f;
    // Shorter than the lifetime, so emission is over at 0.5 s while the particles live on to 1 s.
    // The system must count as playing during that gap.
    ps->duration = 0.5f;
    ps->bursts = {{0.0f, 10}};
    ps->Play();
    ps->Simulate(0.99f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->isPlaying());
    // Brings the age to 1.01 s, just past the lifetime of 1 s.
    ps->Simulate(0.02f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying()) << "a finished one-shot effect stops playing";
}

TEST_F(ParticleSystemTest, StopEmittingLetsLiveParticlesPlayOut) {
    ParticleSystem* ps = Make();
    ps->looping = true;
    ps->rateOverTime = 100.0f;
    ps->startLifetime = 1.0f;
    ps->Play();
    ps->Simulate(0.5f);
    const int live = ps->particleCount();
    // About 50 are expected from 100 per second over half a second. The lower bound makes sure the
    // later checks have particles to work on.
    ASSERT_GT(live, 40);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // The oldest particle is now 0.6 s old, well within its 1 s, so some must remain.
    ps->Simulate(0.1f);
    EXPECT_LE(ps->particleCount(), live) << "no new particles after Stop";
    EXPECT_GT(ps->particleCount(), 0);
    // By now even the youngest particle has outlived its 1 s. With nothing alive and no emission
    // the system stops playing by itself.
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnceAndStopReachesChildren) {
    ParticleSystem* parent = Make("parent");
    // Built without Make, so the child keeps the component's defaults apart from the two fields
    // set in the loop.
    ParticleSystem* child = engine::Object::Create("child", &parent->gameObject())->AddComponent<ParticleSystem>();
    for (ParticleSystem* ps : {parent, child}) {
        ps->looping = true;
        ps->bursts = {{0.0f, 5}};
    }
    // Passing true takes the children along. Both systems start empty, so each holds exactly its
    // burst of 5 after Play.
    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    parent->Play();
    EXPECT_EQ(parent->particleCount(), 5);
    EXPECT_EQ(child->particleCount(), 5) << "Play reaches the children";
    // A plain Stop ends emission but leaves the particles, which is why the effect is still alive
    // until Clear removes them.
    parent->Stop();
    EXPECT_FALSE(child->isEmitting());
    EXPECT_TRUE(parent->IsAlive(true));
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleSystemTest, GetSetRoundTripAndZeroLifetimeRemoves) {
    ParticleSystem* ps = Make();
    ps->bursts = {{0.0f, 6}};
    ps->Play();
    std::vector<Particle> buffer(2);  // shorter than the live count: it grows
    ASSERT_EQ(ps->GetParticles(buffer), 6);
    ASSERT_GE(buffer.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // The x coordinate serves as a label, and zero velocity keeps it in place, so the order
        // can be read back after the removal.
        buffer[i].position = {float(i), 0, 0};
        buffer[i].velocity = {0, 0, 0};
        buffer[i].angularVelocity = 0;
    }
    buffer[2].remainingLifetime = 0.0f;
    ps->SetParticles(buffer, 6);
    std::vector<Particle> back;
    // Still 6: SetParticles stores the expired particle as it is, and the next Simulate is what
    // removes it.
    ASSERT_EQ(ps->GetParticles(back), 6);
    EXPECT_EQ(back[4].position, glm::vec3(4, 0, 0));
    EXPECT_EQ(back[4].startLifetime, buffer[4].startLifetime);
    ps->Simulate(0.01f);
    ASSERT_EQ(ps->GetParticles(back), 5) << "the particle with no lifetime left is gone";
    // With index 2 gone the survivors close up, so the particle labelled 3 now sits at index 2.
    EXPECT_EQ(back[2].position, glm::vec3(3, 0, 0)) << "the others keep their order";
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    // Each call builds a fresh system, so equal results can only come from the seed. Speed, size
    // and colour are given as ranges to make the seed matter.
    auto run = [&](std::uint32_t seed) {
        ParticleSystem* ps = Make();
        ps->randomSeed = seed;
        ps->startSpeed = {1.0f, 5.0f};
        ps->startSize = {0.1f, 0.5f};
        ps->startColor = {{1, 0, 0, 1}, {0, 0, 1, 1}};
        ps->bursts = {{0.0f, 8}};
        ps->Play();
        ps->Simulate(0.25f);
        std::vector<Particle> out;
        ps->GetParticles(out);
        return out;
    };
    const auto a = run(42), b = run(42), c = run(43);
    ASSERT_EQ(a.size(), 8u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].color, b[i].color);
    }
    EXPECT_NE(a[0].position, c[0].position);
}

TEST_F(ParticleSystemTest, MotionGravityAndOverLifeValues) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleSystem::Shape::Point;  // straight along +Z
    ps->startSpeed = 2.0f;
    ps->gravityModifier = 1.0f;
    ps->startLifetime = 2.0f;
    ps->startColor = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    ps->colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0}}};
    ps->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 3.0f}};
    ps->bursts = {{0.0f, 1}};
    ps->Play();
    // One second in small steps, which is half of the 2 s lifetime used by the curves below.
    for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);
    std::vector<Particle> p;
    ASSERT_EQ(ps->GetParticles(p), 1);
    EXPECT_NEAR(p[0].velocity.z, 2.0f, 1e-4f);
    EXPECT_NEAR(p[0].velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(p[0].position.z, 2.0f, 1e-3f);
    // The exact value is -4.905. If velocity is advanced before position, steps of 0.01 s
    // overshoot by about 9.81 * 0.01 / 2 = 0.049, which the tolerance of 0.06 covers.
    EXPECT_NEAR(p[0].position.y, -9.81f * 0.5f, 0.06f);  // half g t^2, stepped
    // The size curve runs from 1 to 3, so it stands at 2 half way; green and alpha both run from 1
    // to 0 and stand at 0.5.
    EXPECT_NEAR(ps->CurrentSize(p[0]), 2.0f, 1e-3f) << "half way through its life";
    EXPECT_NEAR(ps->CurrentColor(p[0]).g, 0.5f, 1e-3f);
    EXPECT_NEAR(ps->CurrentColor(p[0]).a, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, LocalPositionsAreRelativeToTheEffectAndWorldOnesAreNot) {
    ParticleSystem* local = Make("local");
    local->transform().SetPosition({10, 0, 0});
    local->shape = ParticleSystem::Shape::Point;
    local->startSpeed = 0.0f;
    local->bursts = {{0.0f, 1}};
    local->Play();
    std::vector<Particle> p;
    local->GetParticles(p);
    EXPECT_EQ(p[0].position, glm::vec3(0.0f));
    // The effect moves after the particle was copied out. The stored position stays 0, and
    // WorldPosition applies the transform as it is now.
    local->transform().SetPosition({20, 0, 0});
    EXPECT_EQ(local->WorldPosition(p[0]), glm::vec3(20, 0, 0)) << "local particles move with the effect";

    ParticleSystem* world = Make("world");
    world->simulationSpace = ParticleSystem::SimulationSpace::World;
    world->transform().SetPosition({10, 0, 0});
    world->shape = ParticleSystem::Shape::Point;
    world->startSpeed = 0.0f;
    world->bursts = {{0.0f, 1}};
    world->Play();
    world->GetParticles(p);
    // Here the stored position is already the world one, (10, 0, 0), so moving the effect must not
    // be added to it.
    world->transform().SetPosition({20, 0, 0});
    EXPECT_EQ(world->WorldPosition(p[0]), glm::vec3(10, 0, 0)) << "world particles stay where they were born";
}

TEST_F(ParticleSystemTest, FramesDriveTheSimulationInScaledTime) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 0.5f;
    ps->bursts = {{0.0f, 3}};
    ps->Play();
    Frames(20);
    EXPECT_EQ(ps->particleCount(), 3);
    engine.time().timeScale = 0.0f;
    // Long enough to outlast the particles if time ran: 40 unpaused frames in all are enough to
    // end them.
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 3) << "paused time stops the particles";
    engine.time().timeScale = 1.0f;
    Frames(20);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysOnAwakeAgain) {
    ParticleSystem* ps = Make();
    ps->bursts = {{0.0f, 4}};
    ps->playOnAwake = true;
    // Make left the system stopped, so it has to be started by hand; playOnAwake takes effect on
    // the reactivation below.
    ps->Play();
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 4) << "the burst at 0 goes out again";
    // Time is back at 0, so reactivating starts the effect over and does not resume it at 0.5 s.
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    ps->playOnAwake = false;
    ps->gameObject().SetActive(false);
    ps->gameObject().SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, CanvasParticlesBecomeQuadsInCanvasPixels) {
    ParticleSystem* ps = Make();
    ps->renderInCanvas = true;
    ps->shape = ParticleSystem::Shape::Point;
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    ps->bursts = {{0.0f, 3}};
    ps->Play();
    std::vector<ParticleSystem::Quad> quads;
    // The two vectors are the quad's right and up directions. With size 1, corner 0 lies half a
    // unit back along both and corner 2 half a unit forward along both.
    ps->BuildQuads({1, 0, 0}, {0, 1, 0}, quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].corners[0], glm::vec3(-0.5f, -0.5f, 0));
    EXPECT_EQ(quads[0].corners[2], glm::vec3(0.5f, 0.5f, 0));
    engine::Canvas2D canvas;
    canvas.Begin(100, 100);
    // World units to pixels: 10 px per unit around the screen centre; one particle pushed off screen.
    std::vector<Particle> p;
    ps->GetParticles(p);
    p[2].position = {100, 0, 0};
    ps->SetParticles(p, 3);
    // The scale applies first, then the shift. Particles at the origin land on pixel (50, 50), and
    // the one at x = 100 lands on 50 + 100 * 10 = 1050, far outside the 100 pixel canvas.
    ps->DrawInCanvas(canvas, glm::scale(glm::translate(glm::mat4(1.0f), {50, 50, 0}), {10, 10, 10}));
    canvas.End();
    EXPECT_EQ(canvas.stats().quads, 2);
    EXPECT_EQ(canvas.stats().clippedAway, 1);
}

}  // namespace
