// The land behind the lobby, headless on a fixed 1/60 s clock: the ground's sway and the zoom
// view's drag and pinch (LandController), the walkers, the street lamp and its keeper, the bird
// that comes for the prince, and the zoom view that hands the land the player's fingers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "lobby/support/LandScenes.h"
#include "lobby/support/LobbyFixture.h"
#include "src/local/AppSound.h"
#include "src/lobby/DecoWalkController.h"
#include "src/lobby/LampKeeperController.h"
#include "src/lobby/LandController.h"
#include "src/lobby/LandPrimitive.h"
#include "src/lobby/PrinceController.h"
#include "src/lobby/SceneChangeBirdController.h"
#include "src/lobby/StreetLampController.h"
#include "src/lobby/UILobbyZoom.h"
#include "src/ui/UIViewManager.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The land controller

class LandControllerTest : public EngineFixture {
protected:
    LandController* land = nullptr;
    engine::Object* ground = nullptr;
    engine::Object* pose = nullptr;     // the camera's close-up pose that pinching moves from
    engine::Camera* camera = nullptr;

    // The camera starts exactly on the close-up pose, so a zoom offset of 0 means this spot. The
    // ground and pose are handed over before the controller's first frame runs at the end.
    void SetUp() override {
        EngineFixture::SetUp();
        ground = engine::Object::Create("Ground");
        land = engine::Object::Create("Land")->AddComponent<LandController>();
        land->ground = engine::Ref<engine::Object>(ground);
        pose = engine::Object::Create("CameraZoomIn");
        pose->transform().SetPosition({0.0f, 20.0f, -40.0f});
        pose->transform().SetEulerAngles({25.0f, 0.0f, 0.0f});
        land->cameraZoomIn = engine::Ref<engine::Object>(pose);
        engine::Object* cam = engine::Object::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(pose->transform().position());
        cam->transform().SetRotation(pose->transform().rotation());
        camera = cam->AddComponent<engine::Camera>();
        Frames(1);   // the controller's first frame
    }
    // The ground's yaw in -180..180.
    float Yaw() const { return engine::DeltaAngle(0.0f, ground->transform().eulerAngles().y); }
    // One frame whose input is set up by `input` (after the frame's input reset).
    template <class F>
    void Frame(F&& input) {
        // The order matters: BeginFrame resets the frame's input, so events posted before it would
        // be lost, and Step must follow so that the controllers see them.
        engine.input().BeginFrame();
        input(engine.input());
        engine.Step(kStep);
    }
    void Frame() {
        Frame([](engine::Input&) {});
    }
    // A frame of two fingers `gap` pixels apart about the screen's middle (the first frame puts them down).
    void Pinch(float gap, bool first) {
        // Each finger takes half the gap, so the middle stays at (540, 960): a gap of 200 puts
        // them at x 440 and 640. Only the distance between them changes, which keeps a drag out of
        // the test.
        Frame([&](engine::Input& in) {
            const glm::vec2 a{540.0f - gap / 2, 960.0f}, b{540.0f + gap / 2, 960.0f};
            if (first) {
                in.TouchDown(0, a);
                in.TouchDown(1, b);
            } else {
                in.TouchMove(0, a);
                in.TouchMove(1, b);
            }
        });
    }
    // Takes one frame for the release and one without touches, so the next gesture starts from a
    // screen with no fingers on it.
    void Lift() {
        Frame([](engine::Input& in) {
            for (int id : {0, 1}) in.TouchUp(id, {540.0f, 960.0f});
        });
        Frame();
    }
};

TEST_F(LandControllerTest, TheGroundSwaysBetweenItsEndsAtTwoDegreesASecond) {
    ASSERT_FALSE(land->isInput());
    const float start = Yaw();
    Seconds(1.0);
    EXPECT_NEAR(Yaw() - start, 2.0f, 0.05f) << "forwards first, 2 degrees a second";
    float lo = Yaw(), hi = Yaw();
    // The ends are 15 degrees apart, 7.5 s at 2 degrees a second. From about 2 degrees it takes 3
    // s to the right end and 7.5 s more to the left, so 20 s visits both.
    for (int i = 0; i < 60 * 20; ++i) {
        Frames(1);
        lo = std::min(lo, Yaw());
        hi = std::max(hi, Yaw());
    }
    // The turn back starts on the frame after the yaw, read in whole degrees of 0..360, reaches
    // an end: at 8 on the right, at -7 on the left (352.x reads as 352, -8).
    EXPECT_GE(hi, LandController::LoopAnimMax);
    EXPECT_LT(hi, LandController::LoopAnimMax + 0.1f);
    EXPECT_LE(lo, LandController::LoopAnimMin + 1.0f);
    // Together with the check above, this pins the left end to between -7.1 and -7, one degree
    // short of the constant.
    EXPECT_GT(lo, LandController::LoopAnimMin + 0.9f);
}

TEST_F(LandControllerTest, WithoutInputTouchesDoNotTurnTheGround) {
    const float start = Yaw();
    Frame([](engine::Input& in) { in.PointerDown({100.0f, 500.0f}); });
    for (int i = 0; i < 29; ++i) Frame([&](engine::Input& in) { in.PointerMove({100.0f + 20.0f * static_cast<float>(i), 500.0f}); });
    Frame([](engine::Input& in) { in.PointerUp({700.0f, 500.0f}); });
    // One frame for the press, 29 moves and one release make 31 frames, so the sway alone accounts
    // for about 1.03 degrees.
    EXPECT_NEAR(Yaw() - start, 2.0f * 31.0f / 60.0f, 0.05f) << "only the sway turned it";
    EXPECT_TRUE(land->loopAnimForward());
}

TEST_F(LandControllerTest, ADragTurnsTheGroundAndItCoastsToAStopAfterTheRelease) {
    land->SetIsInput(true);
    Frame([](engine::Input& in) { in.PointerDown({100.0f, 500.0f}); });
    // 100 px to the right in one frame: -0.3 and -0.5 of 300 (3 x 100) per second, for 1/60 s.
    float before = Yaw();
    Frame([](engine::Input& in) { in.PointerMove({200.0f, 500.0f}); });
    // The two shares add up to -0.8 x 300 = -240 degrees a second, which is -4 degrees in one
    // frame.
    EXPECT_NEAR(engine::DeltaAngle(before, Yaw()), -4.0f, 1e-3f);
    // Released: it coasts at -0.5 of its speed, which decays by 0.9 a frame from 300 x 0.9.
    float speed = 270.0f;
    before = Yaw();
    Frame([](engine::Input& in) { in.PointerUp({200.0f, 500.0f}); });
    // The release is at the same point as the last move, so no drag is mixed in: -0.5 x 270 / 60
    // is -2.25 degrees. The next frame uses 243 and turns by -2.025.
    EXPECT_NEAR(engine::DeltaAngle(before, Yaw()), -0.5f * speed / 60.0f, 1e-3f) << "the frame of the release";
    for (int i = 0; i < 5; ++i) {
        speed *= 0.9f;
        before = Yaw();
        Frame();
        EXPECT_NEAR(engine::DeltaAngle(before, Yaw()), -0.5f * speed / 60.0f, 1e-3f) << "frame " << i << " after the release";
    }
    // Then it stops coasting and sways again.
    Seconds(3.0);
    before = Yaw();
    Frame();
    // Either direction is accepted, since where the coasting ended decides which way the sway goes
    // on.
    EXPECT_NEAR(std::fabs(engine::DeltaAngle(before, Yaw())), 2.0f / 60.0f, 1e-3f);
}

TEST_F(LandControllerTest, PinchingMovesTheCameraAlongItsViewWithinItsLimits) {
    land->SetIsInput(true);
    // Taken once at the start, because the zoom only moves the camera along its view and does not
    // turn it.
    const glm::vec3 forward = camera->transform().forward();
    struct Case {
        float step;      // pixels the fingers move apart each frame (negative: together)
        float limit;     // where the offset stops
    };
    for (const Case& c : {Case{50.0f, 28.0f}, Case{-50.0f, -63.0f}}) {
        SCOPED_TRACE(c.step);
        // The starting gaps leave room for twelve steps: 200 grows to 800, and 1000 shrinks to
        // 400, so the fingers do not cross.
        float gap = c.step > 0 ? 200.0f : 1000.0f;
        Pinch(gap, true);
        for (int i = 0; i < 12; ++i) {
            gap += c.step;
            const float offset = land->cameraZoomDistance();
            Pinch(gap, false);
            // Each frame adds 0.6 of the change in gap, 30 for a step of 50, and then clamps.
            // Opening from 0 stops at 28 at once; closing from there goes to -2, -32, -62 and then
            // -63.
            EXPECT_NEAR(land->cameraZoomDistance(), std::clamp(offset + 0.6f * c.step, -63.0f, 28.0f), 1e-3f) << "frame " << i;
        }
        EXPECT_FLOAT_EQ(land->cameraZoomDistance(), c.limit);
        // The offset jumps with the fingers but the camera trails behind it, so a second of
        // stillness passes before its position is compared.
        for (int i = 0; i < 60; ++i) Pinch(gap, false);   // held still: the camera catches up
        const glm::vec3 target = pose->transform().position() + forward * c.limit;
        EXPECT_LT(glm::distance(camera->transform().position(), target), 0.01f);
        Lift();
    }
    // Two fingers never turn the ground as one finger does.
    const float before = Yaw();
    Pinch(300.0f, true);
    Pinch(500.0f, false);
    // The limit also shows that the sway stands still while the land has the input: two frames of
    // it would turn the ground by 0.067 degrees.
    EXPECT_NEAR(engine::DeltaAngle(before, Yaw()), 0.0f, 1e-4f);
}

TEST_F(LandControllerTest, TakingInputAgainStartsTheZoomAtTheCloseUp) {
    land->SetIsInput(true);
    Pinch(200.0f, true);
    Pinch(300.0f, false);
    Lift();
    // Without this, the last check would pass even if nothing had been zoomed. The reset belongs
    // to taking the input, not to giving it up.
    ASSERT_NE(land->cameraZoomDistance(), 0.0f);
    land->SetIsInput(false);
    EXPECT_NE(land->cameraZoomDistance(), 0.0f) << "letting go keeps it";
    land->SetIsInput(true);
    EXPECT_EQ(land->cameraZoomDistance(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Walkers

class WalkerTest : public EngineFixture {
protected:
    DecoWalkController* walker = nullptr;
    // The walker stands apart from its parent, so a centre wrongly taken from the parent would
    // show. The radius is set before the first frame, when the centre is fixed.
    void Make(float radius) {
        engine::Object* parent = engine::Object::Create("Deco");
        parent->transform().SetPosition({5.0f, 0.0f, 5.0f});
        engine::Object* o = engine::Object::Create("Walker", parent);
        o->transform().SetPosition({6.0f, 1.0f, 4.0f});
        walker = o->AddComponent<DecoWalkController>();
        walker->walkRadius = radius;
        Frames(1);
    }
};

TEST_F(WalkerTest, AWalkerWithoutRoomPausesTwoToThreeSecondsBetweenWalksToItsOwnSpot) {
    engine::Random::Main().Seed(7);
    Make(0.0f);
    ASSERT_TRUE(walker->hasState());
    ASSERT_NE(walker->spawnCenter(), nullptr);
    EXPECT_EQ(walker->spawnCenter()->transform().position(), glm::vec3(6.0f, 1.0f, 4.0f)) << "the centre is where it first stood";
    std::vector<int> walkFrames;
    for (int f = 0; f < 60 * 20; ++f) {
        Frames(1);
        // With no radius the target is where it already stands, so each walk is over in a frame
        // and leaves one entry here. A walk of two frames would show up as a gap far below the
        // limit.
        if (walker->state() == DecoWalkController::State::Walk) walkFrames.push_back(f);
        EXPECT_LT(glm::distance(walker->transform().position(), glm::vec3(6.0f, 1.0f, 4.0f)), 1e-4f);
    }
    ASSERT_GE(walkFrames.size(), 5u);
    for (size_t i = 1; i < walkFrames.size(); ++i) {
        const double gap = (walkFrames[i] - walkFrames[i - 1]) / 60.0;
        // In frames, a gap must lie between 126 and 188, so the walk state and the frame rounding
        // are included with the pause.
        EXPECT_GE(gap, 2.1 - 1e-6) << "pause " << i;
        EXPECT_LE(gap, 3.1 + 2.0 / 60.0) << "pause " << i;
    }
}

TEST_F(WalkerTest, AWalkerStrollsWithinItsRadiusAtItsSpeedFacingWhereItGoes) {
    engine::Random::Main().Seed(11);
    Make(4.0f);
    const glm::vec3 centre = walker->spawnCenter()->transform().position();
    glm::vec3 last = walker->transform().position();
    float walked = 0.0f;
    int walks = 0, walkingFor = 0;
    bool wasWalking = false;
    for (int f = 0; f < 60 * 30; ++f) {
        Frames(1);
        const glm::vec3 p = walker->transform().position();
        const float step = glm::distance(p, last);
        EXPECT_LE(step, walker->walkSpeed / 60.0f + 1e-4f) << "frame " << f;
        EXPECT_FLOAT_EQ(p.y, 1.0f) << "it walks on its own level";
        // The radius is measured on the ground plane; height is checked on its own just above.
        const glm::vec2 fromCentre{p.x - centre.x, p.z - centre.z};
        EXPECT_LE(glm::length(fromCentre), 4.0f + 1e-3f) << "frame " << f;
        walkingFor = walker->walking() ? walkingFor + 1 : 0;
        // Steps this short have no reliable direction, and normalising a zero step would not give
        // a usable vector. The count of walking frames restarts with each walk, so the turn gets
        // its time again.
        if (step > 0.02f && walkingFor > 30) {
            // Half a second into a walk it has turned to face the way it goes.
            const glm::vec3 dir = glm::normalize(p - last), facing = walker->transform().forward();
            // A dot product of 0.9 allows about 26 degrees between the facing and the path, room
            // for a turn that is still settling.
            EXPECT_GT(glm::dot(dir, facing), 0.9f) << "frame " << f;
        }
        // Counts the frames on which walking begins, so a long walk adds one and not one for each
        // frame.
        walks += walker->walking() && !wasWalking;
        wasWalking = walker->walking();
        walked += step;
        last = p;
    }
    EXPECT_GE(walks, 3) << "it goes on walking";
    EXPECT_GT(walked, 4.0f);
}

// In a land, walkers keep off what stands there: a walker strolling beside a decoration and a
// house never sets foot in either, and one that a decoration rose on walks straight out of it.
class WalkerInALandTest : public EngineFixture {
protected:
    LandController* land = nullptr;
    engine::Object* ground = nullptr;
    engine::Object* deco = nullptr;
    DecoWalkController* walker = nullptr;

    static engine::Object* Box(const char* name, engine::Object* parent, glm::vec3 at, glm::vec3 size) {
        return landscenes::StandingBox(name, parent, size, at);
    }
    void Make(glm::vec3 walkerAt) {
        engine::Object* root = engine::Object::Create("Land");
        ground = engine::Object::Create("Ground", root);
        engine::Object* decos = engine::Object::Create("Decos", ground);
        deco = Box("tree", decos, {1.5f, 0, 0}, {1.2f, 3.0f, 1.2f});
        Box("House", ground, {-2.0f, 0, 1.0f}, {1.5f, 2.0f, 1.5f});
        Box("Pond", ground, {0, -0.05f, -2.0f}, {3.0f, 0.1f, 3.0f});   // flat: walked over
        land = root->AddComponent<LandController>();
        land->ground = engine::Ref<engine::Object>(ground);
        land->gameDecos.emplace_back(deco);
        engine::Object* o = engine::Object::Create("Walker", ground);
        o->transform().SetPosition(walkerAt);
        walker = o->AddComponent<DecoWalkController>();
        walker->walkRadius = 3.5f;
        walker->walkSpeed = 1.5f;
        Frames(1);
    }
    static bool Inside(engine::Object& o, glm::vec3 p) {
        const engine::Bounds b = o.GetComponent<engine::MeshRenderer>()->bounds();
        return p.x > b.min().x && p.x < b.max().x && p.z > b.min().z && p.z < b.max().z;
    }
};

TEST_F(WalkerInALandTest, AWalkerNeverStepsIntoADecorationOrAProp) {
    engine::Random::Main().Seed(5);
    Make({0, 0, 0});
    engine::Object* house = ground->FindChild("House");
    ASSERT_NE(house, nullptr);
    const auto areas = land->KeepOutAreas();
    EXPECT_EQ(areas.size(), 2u) << "the decoration and the house; the flat pond is walked over";
    float walked = 0.0f;
    bool overPond = false;
    glm::vec3 last = walker->transform().position();
    for (int f = 0; f < 60 * 90; ++f) {
        Frames(1);
        const glm::vec3 p = walker->transform().position();
        ASSERT_FALSE(Inside(*deco, p)) << "frame " << f << ": in the decoration at (" << p.x << ", " << p.z << ")";
        ASSERT_FALSE(Inside(*house, p)) << "frame " << f << ": in the house at (" << p.x << ", " << p.z << ")";
        overPond = overPond || (p.z < -0.6f && std::fabs(p.x) < 1.4f);
        walked += glm::distance(p, last);
        last = p;
    }
    EXPECT_GT(walked, 8.0f) << "it still strolls about";
    EXPECT_TRUE(overPond) << "what lies flat is no wall";
}

TEST_F(WalkerInALandTest, AWalkerADecorationRoseOnWalksOutOfIt) {
    engine::Random::Main().Seed(9);
    Make({1.4f, 0, 0.1f});
    ASSERT_TRUE(Inside(*deco, walker->transform().position()));
    int frames = 0;
    while (Inside(*deco, walker->transform().position()) && frames < 60 * 3) {
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 60 * 2) << "it left within two seconds, without its usual pause";
    for (int f = 0; f < 60 * 30; ++f) {
        Frames(1);
        ASSERT_FALSE(Inside(*deco, walker->transform().position())) << "back in at frame " << f;
    }
}

// ---------------------------------------------------------------------------------------------
// The street lamp and its keeper

class LampTest : public EngineFixture {
protected:
    StreetLampController* lamp = nullptr;
    engine::Object* head = nullptr;
    engine::Object* glow = nullptr;
    const glm::vec4 lit{1.0f, 0.85f, 0.4f, 1.0f};

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Object* o = engine::Object::Create("Lamp");
        head = engine::Object::Create("Head", o);
        auto material = engine::Material::Create("Velomar/UnlitVertexColor");
        // The lit colour is given only to the material. The controller has to take it from there,
        // since switching the lamp on must bring back this exact colour.
        material->SetColorTint(lit);
        head->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        glow = engine::Object::Create("Glow", o);
        lamp = o->AddComponent<StreetLampController>();
        lamp->light = engine::Ref<engine::Object>(head);
        lamp->glow = engine::Ref<engine::Object>(glow);
        Frames(1);
    }
    glm::vec4 HeadColour() const { return head->GetComponent<engine::MeshRenderer>()->material()->color(); }
    // State, glow and head colour are checked together, so a lamp that changes one without the
    // others fails. The lit colour's channels add up to 2.25, well above the limit for a dark
    // head.
    void ExpectOn(bool on) {
        EXPECT_EQ(lamp->isOn(), on);
        EXPECT_EQ(glow->activeSelf(), on);
        if (on) {
            EXPECT_EQ(HeadColour(), lit);
        } else {
            EXPECT_LT(HeadColour().r + HeadColour().g + HeadColour().b, 1.0f) << "a dark head";
        }
    }
};

TEST_F(LampTest, TheLampStartsDarkAndEachEventTogglesIt) {
    ExpectOn(false);
    lamp->LightEvent();
    ExpectOn(true);
    lamp->LightEvent();
    ExpectOn(false);
}

TEST_F(LampTest, ASwitchedOffLampIgnoresEventsAndShowsItsStateWhenItComesBack) {
    lamp->LightEvent();
    lamp->gameObject().SetActive(false);
    lamp->LightEvent();
    EXPECT_TRUE(lamp->isOn()) << "an inactive lamp changes nothing";
    // The lamp is still on, so coming back has to apply the state again and not just keep whatever
    // the objects show.
    glow->SetActive(false);   // as if something else had touched it while the land was away
    lamp->gameObject().SetActive(true);
    ExpectOn(true);
}

TEST_F(LampTest, TheKeeperSwitchesTheLampOnceARound) {
    auto* keeper = engine::Object::Create("Keeper")->AddComponent<LampKeeperController>();
    keeper->streetLampController = engine::Ref<StreetLampController>(lamp);
    // Set before the keeper's first frame. In 7 s a round of 2 s ends three times, at 2, 4 and 6;
    // the fourth would come at 8.
    keeper->roundSeconds = 2.0f;
    std::vector<double> switches;
    bool on = lamp->isOn();
    // Counting from 1 makes f / 60 the time elapsed once the frame has run.
    for (int f = 1; f <= 60 * 7; ++f) {
        Frames(1);
        if (lamp->isOn() != on) switches.push_back(f / 60.0);
        on = lamp->isOn();
    }
    ASSERT_EQ(switches.size(), 3u);
    for (size_t i = 0; i < switches.size(); ++i) EXPECT_NEAR(switches[i], 2.0 * static_cast<double>(i + 1), 2.0 / 60.0);
}

// ---------------------------------------------------------------------------------------------
// The bird

class BirdTest : public EngineFixture {
protected:
    SceneChangeBirdController* bird = nullptr;
    engine::Object* prince = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        prince = engine::Object::Create("prince");
        prince->AddComponent<PrinceController>();
        prince->transform().SetPosition({2.0f, 1.0f, -3.0f});
        bird = engine::Object::Create("Bird")->AddComponent<SceneChangeBirdController>();
        // Clears what was played before, so the last sound found by a test comes from the spawn it
        // started.
        AppSound::ClearPlayed();
        Frames(1);
    }
    // For a prince at (2, 1, -3) the start lies 48 to the right and 30 up. The perch works out as
    // (5, 13, -3), about 48.5 away from it.
    glm::vec3 Start() const { return {50.0f, 31.0f, -3.0f}; }
    glm::vec3 Perch() const { return prince->transform().position() + glm::vec3(3.0f, 12.0f, 0.0f); }
};

TEST_F(BirdTest, TheBirdAppearsHighToTheRightAndFliesAboveThePrinceInTwoSeconds) {
    bird->StartSpawn(prince);
    EXPECT_LT(glm::distance(bird->transform().position(), Start()), 1e-4f);
    EXPECT_EQ(bird->state(), SceneChangeBirdController::State::ChasePrince);
    ASSERT_FALSE(AppSound::played().empty());
    EXPECT_EQ(AppSound::played().back(), "se_landchange");
    Seconds(1.0);
    const float half = glm::distance(bird->transform().position(), Perch());
    // The halfway checks are loose, so the flight may ease in or out; only the arrival time is
    // fixed.
    EXPECT_GT(half, 0.5f) << "still on its way at 1 s";
    EXPECT_LT(half, glm::distance(Start(), Perch())) << "but nearer than it started";
    Seconds(1.1);
    EXPECT_LT(glm::distance(bird->transform().position(), Perch()), 1e-3f);
    Seconds(3.0);
    EXPECT_LT(glm::distance(bird->transform().position(), Perch()), 1e-3f) << "it waits there";
}

TEST_F(BirdTest, ASecondSpawnRestartsTheFlightFromTheStart) {
    bird->StartSpawn(prince);
    Seconds(1.0);
    bird->StartSpawn(prince);
    EXPECT_LT(glm::distance(bird->transform().position(), Start()), 1e-4f);
    // The flight of the first spawn does not pull it along any more: one frame in, it is close to the start.
    Frames(1);
    // If the first flight were still running, it would set the bird back to a place about half way
    // along. Two units leave room for one frame of the new flight.
    EXPECT_LT(glm::distance(bird->transform().position(), Start()), 2.0f);
    Seconds(2.1);
    EXPECT_LT(glm::distance(bird->transform().position(), Perch()), 1e-3f);
}

TEST_F(BirdTest, TheLandShowsTheBirdForItsPrinceAndHidesItAgain) {
    auto* land = engine::Object::Create("Land")->AddComponent<LandController>();
    land->princeController = engine::Ref<PrinceController>(prince->GetComponent<PrinceController>());
    land->sceneChangeBirdController = engine::Ref<SceneChangeBirdController>(bird);
    Frames(1);
    // The bird was created active, so it is the land that hides it on its first frame. ShowBird
    // then both activates it and starts the spawn, with the prince taken from the land's own
    // reference.
    EXPECT_FALSE(bird->gameObject().activeSelf()) << "hidden from the land's first frame";
    land->ShowBird();
    EXPECT_TRUE(bird->gameObject().activeSelf());
    EXPECT_LT(glm::distance(bird->transform().position(), Start()), 1e-4f);
    Seconds(2.1);
    EXPECT_LT(glm::distance(bird->transform().position(), Perch()), 1e-3f);
    land->HideBird();
    EXPECT_FALSE(bird->gameObject().activeSelf());
}

// ---------------------------------------------------------------------------------------------
// The zoom view

class LobbyZoomTest : public LobbyFixture {
protected:
    UILobbyZoom* zoom = nullptr;
    LandController* land = nullptr;
    // The view is loaded under the manager's object and switched off before it is registered, so
    // that it first appears when pushed. The land is given to the controller before the lobby is
    // shown.
    void SetUp() override {
        LobbyFixture::SetUp();
        engine::Object* layout = engine::LoadObjectFile("Layouts/UILobbyZoom", &views->gameObject());
        ASSERT_NE(layout, nullptr);
        zoom = layout->GetComponent<UILobbyZoom>();
        ASSERT_NE(zoom, nullptr);
        layout->SetActive(false);
        views->RegisterView(zoom);
        engine::Object* scene = engine::Object::Create("Land");
        land = scene->AddComponent<LandController>();
        land->ground = engine::Ref<engine::Object>(engine::Object::Create("Ground", scene));
        controller.land = land;
        ShowLobby();
    }
    void TearDown() override {
        // Cleared before the base teardown, so the controller holds no pointer to the land while
        // the scene's objects are taken down.
        controller.land = nullptr;
        LobbyFixture::TearDown();
    }
    // A missing canvas group gives -1, which no expected alpha matches, so the test fails with a
    // value instead of dereferencing null.
    float Alpha() const { return zoom->canvasGroup.get() ? zoom->canvasGroup.get()->alpha : -1.0f; }
};

TEST_F(LobbyZoomTest, TheZoomFadesInThenHandsTheLandTheFingersAndClosingZoomsBackOut) {
    views->PushView<UILobbyZoom>();
    EXPECT_EQ(controller.zoomIns, 1) << "the camera moves in at once";
    Seconds(1.0);
    // The two waits bracket the end of the fade: still running at 1.0 s, finished by 1.6 s.
    // Handing over the input is tied to that end.
    EXPECT_FALSE(land->isInput()) << "not while it fades in";
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    Seconds(0.6);
    EXPECT_TRUE(land->isInput());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    ASSERT_NE(zoom->graphicRaycaster.get(), nullptr);
    EXPECT_TRUE(zoom->graphicRaycaster.get()->enabled());

    zoom->OnZoomOutClick();
    EXPECT_FALSE(land->isInput()) << "the land lets go at once";
    EXPECT_EQ(controller.zoomOuts, 1);
    Seconds(0.6);
    EXPECT_FALSE(zoom->gameObject().activeSelf()) << "faded out in 0.5 s";
    EXPECT_EQ(FrontView(), "UILobby");
}

TEST_F(LobbyZoomTest, ClosingWhileItFadesInNeverGivesTheLandTheFingers) {
    views->PushView<UILobbyZoom>();
    Seconds(0.5);
    zoom->OnZoomOutClick();
    // The close does not carry on from the half-faded value; alpha is put to 1 first and the
    // fade-out runs from there.
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "the fade-out starts from whole";
    // Three seconds reach well past the moment the fade-in would have ended, so a leftover step of
    // it that turned the input on would be caught on its frame.
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        ASSERT_FALSE(land->isInput()) << "frame " << i;
    }
    EXPECT_FALSE(zoom->gameObject().activeSelf());
    EXPECT_EQ(controller.zoomOuts, 1);
}

TEST_F(LobbyZoomTest, ClosingForAScreenshotKeepsTheCloseUp) {
    views->PushView<UILobbyZoom>();
    // Waits until the fade-in is over and the land has the fingers, so that the screenshot click
    // has something to take back.
    Seconds(1.6);
    ASSERT_TRUE(land->isInput());
    zoom->OnScreenShotClick();
    EXPECT_FALSE(land->isInput());
    EXPECT_FALSE(zoom->gameObject().activeSelf()) << "gone at once, so the picture shows the land alone";
    // The second that passes would let a delayed zoom-out show itself, which a check straight
    // after the click would miss.
    Seconds(1.0);
    EXPECT_EQ(controller.zoomOuts, 0) << "the camera stays at the close-up for the picture";
}

}  // namespace
