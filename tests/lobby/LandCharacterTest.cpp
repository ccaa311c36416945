// The lands' characters: the walk's swing, the parts a scene file's fields give, a walk that swings
// the limbs in opposite phase and lets them come back to rest, and the characters of every shipped
// land scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "data/support/TestTables.h"
#include "engine/support/EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "src/data/TableManager.h"
#include "lobby/support/LandScenes.h"
#include "src/lobby/DecoWalkController.h"
#include "src/lobby/LandCharacter.h"
#include "src/lobby/LandController.h"
#include "src/lobby/PrinceController.h"

namespace {

// The phases are radians spread over one turn; 1.5708 and 4.7124 are a quarter and three quarters
// of it, where the legs are at their ends.
TEST(WalkSwing, LegsAndArmsSwingInOppositePhaseAndRestAtNoAmount) {
    for (float phase : {0.0f, 0.4f, 1.2f, 1.5708f, 2.5f, 3.3f, 4.7124f, 5.9f}) {
        SCOPED_TRACE(phase);
        const auto w = LandCharacter::WalkSwing(phase, 1.0f);
        EXPECT_FLOAT_EQ(w.legL, -w.legR);
        EXPECT_FLOAT_EQ(w.armL, -w.armR);
        // The product is negative when arm and leg on one side point opposite ways. Zero is
        // allowed because both pass through the middle together.
        EXPECT_LE(w.legL * w.armL, 0.0f) << "an arm swings against the leg on its own side";
        EXPECT_LE(std::fabs(w.legL), LandCharacter::kLegSwing + 1e-4f);
        EXPECT_GE(w.bob, 0.0f);
        EXPECT_LE(w.bob, LandCharacter::kBob + 1e-6f);
        const auto rest = LandCharacter::WalkSwing(phase, 0.0f);
        EXPECT_EQ(rest.legL, 0.0f);
        EXPECT_EQ(rest.armR, 0.0f);
        EXPECT_EQ(rest.bob, 0.0f);
        const auto half = LandCharacter::WalkSwing(phase, 0.5f);
        // The swing grows in proportion to the amount, which is what lets a walker ease in and out
        // of its stride without a jump.
        EXPECT_NEAR(half.legL, w.legL * 0.5f, 1e-4f);
    }
    // A full stride reaches both ends, and a quarter turn later the legs pass each other at the top.
    EXPECT_NEAR(LandCharacter::WalkSwing(1.5708f, 1.0f).legL, LandCharacter::kLegSwing, 1e-3f);
    EXPECT_NEAR(LandCharacter::WalkSwing(4.7124f, 1.0f).legL, -LandCharacter::kLegSwing, 1e-3f);
    // The bob peaks at phase zero, when the legs are together, while the legs peak a quarter turn
    // later. Shifting one against the other would break the look of the step.
    EXPECT_NEAR(LandCharacter::WalkSwing(0.0f, 1.0f).bob, LandCharacter::kBob, 1e-6f);
}

class LandCharacterTest : public EngineFixture {
protected:
    // Building through the scene file loader exercises the same field parsing a land's scene goes
    // through. It returns null when a component refuses its fields, which the refusal test relies
    // on.
    engine::Object* Load(const nlohmann::json& object) { return engine::LoadObjectJson(object, "test-character"); }
    // The angle (degrees, signed about x) a limb is turned by.
    static float Pitch(const engine::Object* o) {
        // Turns a straight-down vector by the limb's rotation and measures where it ends up, which
        // avoids the wrap-around of Euler angles. A limb hanging straight gives 0; one whose end
        // points to (0, -0.866, 0.5) gives +30, so positive means swung towards +z.
        const glm::quat q = o->transform().localRotation();
        const glm::vec3 down = q * glm::vec3(0.0f, -1.0f, 0.0f);
        return glm::degrees(std::atan2(down.z, -down.y));
    }
};

TEST_F(LandCharacterTest, TheSceneFilesFieldsNameTheParts) {
    // One row of the table: the component's fields as a scene file would write them, the part
    // paths that must exist with a mesh, and the paths that must not exist.
    struct Case {
        nlohmann::json fields;
        std::vector<std::string> present, absent;
    };
    // Optional parts are checked from both sides: a dog with a collar has the Collar part and a
    // dog without one does not. Each path is relative to the character's object, so renaming a
    // pivot in the builder breaks the rows that pass through it.
    const Case cases[] = {
        {{{"kind", "person"}},
         {"Figure/LegL/Leg", "Figure/LegR/Shoe", "Figure/Body", "Figure/ArmL/Hand", "Figure/ArmR/Sleeve", "Figure/Head/Hair", "Figure/Head/EyeL"},
         {"Figure/Head/Hat", "Figure/Scarf", "Figure/Backpack"}},
        {{{"kind", "person"}, {"hat", "straw"}, {"scarf", "#e53935"}, {"hairStyle", "bun"}},
         {"Figure/Head/Hat/Crown", "Figure/Head/Hat/Band", "Figure/Scarf", "Figure/ScarfEnd", "Figure/Head/Bun"},
         {"Figure/Backpack", "Figure/Head/HairBack"}},
        {{{"kind", "person"}, {"hat", "wool"}, {"backpack", "#5d4037"}, {"hairStyle", "none"}},
         {"Figure/Head/Hat/Pompom", "Figure/Backpack/Flap"},
         {"Figure/Head/Hair", "Figure/Scarf"}},
        {{{"kind", "person"}, {"hat", "top"}, {"hairStyle", "long"}}, {"Figure/Head/Hat/Crown", "Figure/Head/HairBack"}, {}},
        {{{"kind", "dog"}, {"collar", "#e53935"}},
         {"Figure/LegFL/Leg", "Figure/LegBR/Leg", "Figure/Head/Snout", "Figure/Head/EarL", "Figure/Tail/Tip", "Figure/Collar"},
         {"Figure/ArmL"}},
        {{{"kind", "dog"}}, {"Figure/Head/Nose"}, {"Figure/Collar"}},
        {{{"kind", "crab"}}, {"Figure/ClawL/Pincer", "Figure/ClawR/Arm", "Figure/EyeL/Eye", "Figure/LegL3/Leg", "Figure/LegR1/Leg"}, {"Figure/LegL4"}},
        {{{"kind", "goat"}}, {"Figure/Head/HornL", "Figure/Head/Beard", "Figure/LegBL/Hoof", "Figure/Tail/Tip"}, {}},
        {{{"kind", "camel"}, {"collar", "#e53935"}},
         {"Figure/LegFL/Leg", "Figure/LegBR/Pad", "Figure/Hump1", "Figure/Hump2", "Figure/Neck/Head/Muzzle", "Figure/Neck/Collar"}, {}},
        {{{"kind", "person"}, {"hat", "cloth"}}, {"Figure/Head/Hat/Tail", "Figure/Head/Hat/Cord"}, {"Figure/ArmR/Jar"}},
        {{{"kind", "person"}, {"carries", "jar"}}, {"Figure/ArmR/Jar/Glow"}, {"Figure/ArmR/Lantern"}},
        {{{"kind", "person"}, {"carries", "lantern"}}, {"Figure/ArmR/Lantern/Light"}, {"Figure/ArmR/Jar"}},
        {{{"kind", "butterfly"}}, {"Figure/WingL/Upper", "Figure/WingR/Lower", "Figure/Body"}, {}},
        {{{"kind", "gift"}}, {"Figure/Box", "Figure/RibbonX", "Figure/BowL", "Figure/Tag"}, {"Figure/LegL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        // The type is added to a copy, so the trace above shows just the fields that tell this row
        // from the others.
        nlohmann::json component = c.fields;
        component["type"] = "LandCharacter";
        engine::Object* o = Load({{"name", "Someone"}, {"components", {component}}});
        ASSERT_NE(o, nullptr);
        auto* character = o->GetComponent<LandCharacter>();
        ASSERT_NE(character, nullptr);
        for (const std::string& path : c.present) {
            // Part gives null for a path that does not exist. The check has to stop the test here,
            // because the part is dereferenced next.
            engine::Object* part = character->Part(path);
            ASSERT_NE(part, nullptr) << path;
            // A part is a pivot or has a mesh; the named leaves above all have one.
            auto* renderer = part->GetComponent<engine::MeshRenderer>();
            EXPECT_TRUE(renderer && renderer->mesh()) << path << " has no mesh";
        }
        for (const std::string& path : c.absent) EXPECT_EQ(character->Part(path), nullptr) << path;
        // The character goes at once, so the next row does not share the scene with this one.
        engine::Object::DestroyImmediate(o);
    }
    // The message after the check is evaluated only when the check fails, that is when there is at
    // least one line, so front() is not called on an empty list.
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

// One bad field refuses the whole object, not just the component: the load returns null and the
// first error logged has to name what was wrong.
TEST_F(LandCharacterTest, UnknownKindsHatsAndScalesAreRefusedWithTheirName) {
    for (const nlohmann::json& fields : {nlohmann::json{{"kind", "dragon"}}, nlohmann::json{{"hat", "crown"}},
                                         nlohmann::json{{"hairStyle", "mohawk"}}, nlohmann::json{{"carries", "sword"}},
                                         nlohmann::json{{"scale", 0}}}) {
        // The errors of the previous case are dropped, so the front line read below belongs to
        // this one.
        engine::Log::ClearErrors();
        nlohmann::json component = fields;
        component["type"] = "LandCharacter";
        EXPECT_EQ(Load({{"name", "Someone"}, {"components", {component}}}), nullptr) << fields.dump();
        ASSERT_FALSE(engine::Log::ErrorLines().empty());
        // A text field must be quoted by its value, such as "dragon". The scale is a number, so
        // there the field's own name is looked for instead.
        const std::string value = fields.begin()->is_string() ? fields.begin()->get<std::string>() : "scale";
        EXPECT_NE(engine::Log::ErrorLines().front().find(value), std::string::npos) << engine::Log::ErrorLines().front();
    }
}

TEST_F(LandCharacterTest, AWalkerSwingsItsLimbsInOppositePhaseAndComesBackToRest) {
    // The walk's target is drawn at random: a fixed draw gives a walk long enough to watch a stride.
    engine::Random::Main().Seed(20261225);
    // Both ends of the idle time are 1.0, so the pause is one second whatever is drawn. The checks
    // at rest further down depend on that length.
    engine::Object* o = Load({{"name", "Walker"},
                              {"components",
                               {{{"type", "DecoWalkController"}, {"walkRadius", 4}, {"walkSpeed", 1.2}, {"idleTime", {1.0, 1.0}}},
                                {{"type", "LandCharacter"}, {"kind", "person"}}}}});
    ASSERT_NE(o, nullptr);
    auto* character = o->GetComponent<LandCharacter>();
    auto* walker = o->GetComponent<DecoWalkController>();
    engine::Object* legL = character->Part("Figure/LegL");
    engine::Object* legR = character->Part("Figure/LegR");
    engine::Object* armL = character->Part("Figure/ArmL");
    engine::Object* figure = character->Part("Figure");
    ASSERT_TRUE(legL && legR && armL && figure);

    // Until the walk starts the legs hang straight.
    Frames(2);
    ASSERT_FALSE(walker->walking());
    EXPECT_NEAR(Pitch(legL), 0.0f, 0.01f);
    EXPECT_NEAR(Pitch(legR), 0.0f, 0.01f);

    // The wait is bounded at 120 frames, two seconds against a pause of one, so a walker that does
    // not set off fails the next check instead of hanging the run.
    int frames = 0;
    while (!walker->walking() && frames++ < 120) Frames(1);
    ASSERT_TRUE(walker->walking()) << "the walker never set off";
    // Twelve frames are 0.2 s, just over the sixth of a second (ten frames) the swing takes to
    // ease in, so the amount is expected to be full.
    Frames(12);   // into its stride (the swing eases in over a sixth of a second)
    ASSERT_TRUE(walker->walking());
    EXPECT_FLOAT_EQ(character->walkAmount(), 1.0f);
    float maxLeft = 0, minLeft = 0, maxLift = 0;
    bool opposite = true, armAgainst = true;
    int watched = 0;
    // Watches 40 frames, two thirds of a second, and stops early if the walk ends. The count is
    // checked afterwards, since a cut-off stride could miss an end of the swing and blame the
    // wrong thing.
    for (; watched < 40 && walker->walking(); ++watched) {
        Frames(1);
        const float l = Pitch(legL), r = Pitch(legR), a = Pitch(armL);
        maxLeft = std::max(maxLeft, l), minLeft = std::min(minLeft, l);
        // Legs in opposite phase have angles that cancel, for example 20 and -20. The flag
        // collects the result, so a fault is reported once and not for each frame.
        if (std::fabs(l + r) > 0.05f) opposite = false;
        // The product is positive when arm and leg are on the same side of the middle. The small
        // margin forgives rounding while both pass through zero.
        if (l * a > 0.01f) armAgainst = false;
        maxLift = std::max(maxLift, figure->transform().localPosition().y);
    }
    ASSERT_EQ(watched, 40) << "the walk ended before a whole stride could be watched";
    EXPECT_TRUE(opposite) << "the legs did not swing in opposite phase";
    EXPECT_TRUE(armAgainst) << "the left arm swung with the left leg";
    EXPECT_GT(maxLeft, 10.0f) << "the left leg never swung forwards";
    EXPECT_LT(minLeft, -10.0f) << "the left leg never swung back";
    EXPECT_GT(maxLift, 0.01f) << "the figure never bobbed";

    // Once it stops (and before it sets off again, a second later), everything comes back to rest.
    frames = 0;
    while (walker->walking() && frames++ < 1200) Frames(1);
    ASSERT_FALSE(walker->walking()) << "the walker never stopped";
    // Half a second is long enough for the swing to ease out and shorter than the one-second
    // pause, so the walker cannot have set off again.
    Frames(30);
    EXPECT_FLOAT_EQ(character->walkAmount(), 0.0f);
    EXPECT_NEAR(Pitch(legL), 0.0f, 0.01f);
    EXPECT_NEAR(Pitch(legR), 0.0f, 0.01f);
    EXPECT_NEAR(figure->transform().localPosition().y, 0.0f, 1e-4f);
}

TEST_F(LandCharacterTest, ACopyKeepsItsPartsAndBuildsNoSecondSet) {
    engine::Object* o = Load({{"name", "Biscuit"}, {"components", {{{"type", "LandCharacter"}, {"kind", "dog"}}}}});
    ASSERT_NE(o, nullptr);
    // The original has already built its figure, so the copy receives the finished parts as
    // children. Its own component must recognise them and not build again.
    engine::Object* copy = engine::Object::Instantiate(*o);
    int figures = 0;
    // Each comparison adds 0 or 1. A second set built on top of the copied one would make the
    // count 2.
    for (const auto& child : copy->children()) figures += child->name() == "Figure";
    EXPECT_EQ(figures, 1);
    Frames(3);   // its own tail wags, not the original's
    auto* c = copy->GetComponent<LandCharacter>();
    // The same path must lead to different objects. If the copy still held the original's parts,
    // animating it would move the original's tail.
    EXPECT_NE(c->Part("Figure/Tail"), o->GetComponent<LandCharacter>()->Part("Figure/Tail"));
}

// The shipped lands: each owner is a person with the pet or thing the owner's story names, and
// every walker is a character that walks.
TEST_F(LandCharacterTest, EveryShippedOwnerIsAPersonWithWhatTheirStoryNames) {
    const TableManager tables = testtables::UseShippedTables();
    engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    const std::map<std::string, LandCharacter::Kind> named = {
        {"dog", LandCharacter::Kind::Dog}, {"crab", LandCharacter::Kind::Crab}, {"gift", LandCharacter::Kind::Gift},
        {"goat", LandCharacter::Kind::Goat}, {"camel", LandCharacter::Kind::Camel}};
    // A thing the story names that is carried rather than standing by: the part that shows it.
    const std::map<std::string, std::string> carried = {{"lantern", "Figure/ArmR/Lantern"}};
    for (const auto& land : tables.GetLands()) {
        SCOPED_TRACE(land->resource);
        engine::Scene* scene = landscenes::Load(engine, land->resource);
        ASSERT_NE(scene, nullptr);
        auto* controller = engine.scenes().FindWithTag("LandController")->GetComponent<LandController>();
        ASSERT_TRUE(controller && controller->princeController);
        engine::Object& owner = controller->princeController->gameObject();
        bool person = false, companion = false;
        for (auto* c : owner.GetComponentsInChildren<LandCharacter>(true)) {
            person = person || c->kind == LandCharacter::Kind::Person;
            auto it = named.find(owner.name());
            companion = companion || (it != named.end() && c->kind == it->second);
            if (auto held = carried.find(owner.name()); held != carried.end() && c->Part(held->second)) companion = true;
        }
        EXPECT_TRUE(person) << owner.name() << ": no person owns the land";
        EXPECT_TRUE(companion || (!named.count(owner.name()) && !carried.count(owner.name())))
            << owner.name() << ": the story's " << owner.name() << " is not there";
        int walkers = 0;
        for (auto* w : controller->gameObject().GetComponentsInChildren<DecoWalkController>(true)) {
            ++walkers;
            EXPECT_NE(w->gameObject().GetComponent<LandCharacter>(), nullptr) << w->gameObject().name() << " walks without a figure";
        }
        EXPECT_GE(walkers, 1);
        for (engine::Object* r : scene->GetRootObjects()) r->SetActive(false);
    }
    engine::Resources::Main().Reset();
    EXPECT_TRUE(engine::Log::ErrorLines().empty()) << engine::Log::ErrorLines().front();
}

}  // namespace
