/*
 * Builds a low-poly person, animal or gift out of primitive meshes and animates it by turning its
 * parts in code. LoadFields checks the scene's choices, Build assembles the parts under one
 * "Figure" child, and Update advances the clocks and calls Pose, which finds the parts again by
 * name. The walk cycle follows the DecoWalkController on the same object; without one the
 * character only plays its resting motion. The names given to parts while building are therefore a
 * contract with Pose.
 */
#include "src/lobby/LandCharacter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/lobby/DecoWalkController.h"
#include "src/lobby/LandPrimitive.h"

SHARDLANDS_REGISTER_COMPONENT(LandCharacter)

namespace {
using Shape = LandPrimitive::Shape;
constexpr float kPi = 3.14159265f;
const glm::vec4 kInk{0.16f, 0.15f, 0.20f, 1.0f};      // eyes, noses
const glm::vec4 kWhite{0.97f, 0.97f, 0.95f, 1.0f};

// A factor below 1 darkens and one above 1 lightens; alpha is left as it was, and the result is
// not clamped.
glm::vec4 Shaded(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// A negative red channel marks an optional item as absent. The scarf, backpack and collar are
// built only when this returns true.
bool Worn(const glm::vec4& c) { return c.r >= 0.0f; }

// Makes an empty joint. Meshes are hung from it at an offset, so that turning the joint swings
// them around the hip, shoulder or wing root and not around their own base.
engine::Object* Pivot(engine::Object& parent, const char* name, glm::vec3 at) {
    engine::Object* o = engine::Object::Create(name, &parent);
    o->transform().SetLocalPosition(at);
    return o;
}

// A part with a mesh of its own. Box and Roof: full size; Cylinder, Cone, Ball: radius, height,
// radius. Every shape stands on its local origin (y = 0) and grows upwards.
engine::Object* Mesh(engine::Object& parent, const char* name, Shape shape, glm::vec3 at, glm::vec3 size, glm::vec4 colour,
                     int segments = 8, glm::vec3 euler = glm::vec3(0.0f)) {
    engine::Object* o = Pivot(parent, name, at);
    if (euler != glm::vec3(0.0f)) o->transform().SetLocalEulerAngles(euler);
    auto* p = o->AddComponent<LandPrimitive>();
    // The fields are filled in before Build is called, since it takes no arguments and has only
    // the component's own values to work from.
    p->shape = shape;
    p->size = size;
    p->segments = segments;
    p->color = colour;
    p->Build();
    return o;
}

glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// Replaces the part's rotation outright, so any lean given at build time must be included in the
// angle passed here. A null part is skipped, which means a misspelt or renamed part simply stays
// still without an error.
void Turn(engine::Object* o, const glm::quat& q) {
    if (o) o->transform().SetLocalRotation(q);
}
}  // namespace

// Matches the exact, case-sensitive name. On failure it returns false and leaves the output
// untouched, so the caller keeps its previous kind.
bool LandCharacter::ParseKind(const std::string& t, Kind& out) {
    static const std::pair<const char*, Kind> kinds[] = {{"person", Kind::Person}, {"dog", Kind::Dog},
                                                         {"crab", Kind::Crab},     {"goat", Kind::Goat},
                                                         {"camel", Kind::Camel},
                                                         {"butterfly", Kind::Butterfly}, {"gift", Kind::Gift}};
    for (const auto& [name, k] : kinds)
        if (t == name) {
            out = k;
            return true;
        }
    return false;
}

// Turns a phase in radians into limb angles and body lift; a full cycle of two pi is two steps. At
// phase pi/2 and amount 1 the sine is 1, so the left leg is at +kLegSwing, the right at
// -kLegSwing, and the bob is 0. At phase 0 the legs are level and the bob is at its full kBob. The
// amount scales everything, so 0 gives a standing pose.
LandCharacter::Swing LandCharacter::WalkSwing(float phase, float amount) {
    const float a = std::clamp(amount, 0.0f, 1.0f), s = std::sin(phase);
    Swing w;
    w.legL = kLegSwing * a * s;
    w.legR = -w.legL;
    w.armL = -kArmSwing * a * s;   // against the left leg
    w.armR = -w.armL;
    w.bob = kBob * a * std::fabs(std::cos(phase));   // highest as the legs pass each other
    return w;
}

// Takes a path relative to this object, with slashes between levels, such as "Figure/LegL".
engine::Object* LandCharacter::Part(const std::string& path) const { return gameObject().FindChild(path); }

void LandCharacter::LoadFields(const engine::SceneReader& r) {
    const std::string k = r.String("kind", "person");
    if (!ParseKind(k, kind)) r.Fail("unknown kind '" + k + "' (person, dog, crab, goat, camel, butterfly, gift)");
    scale = r.Float("scale", scale);
    // Written as a negation so that NaN is refused too, as it fails every comparison. Zero must
    // not pass, because Update divides by the scale to get the step rate.
    if (!(scale > 0.0f) || scale > 20.0f) r.Fail("scale must be above 0 and at most 20");
    // The colours are read whatever the kind is, and each builder uses just the ones it needs. The
    // accent in particular serves many roles, from hat bands to hooves, ears, pincers and ribbons.
    skin = r.Vec4("skin", skin);
    hair = r.Vec4("hair", hair);
    shirt = r.Vec4("shirt", shirt);
    trousers = r.Vec4("trousers", trousers);
    shoes = r.Vec4("shoes", shoes);
    hatColor = r.Vec4("hatColor", hatColor);
    accent = r.Vec4("accent", accent);
    fur = r.Vec4("fur", fur);
    shell = r.Vec4("shell", shell);
    wings = r.Vec4("wings", wings);
    box = r.Vec4("box", box);
    scarf = r.Vec4("scarf", scarf);
    backpack = r.Vec4("backpack", backpack);
    collar = r.Vec4("collar", collar);
    hat = r.String("hat", hat);
    // Keep this list in step with the hat branches in BuildPerson. That chain has no final else,
    // so a name added only here would be accepted and then build a bare head.
    static const char* const hats[] = {"none", "cap", "straw", "wool", "top", "cone", "cloth"};
    if (std::find_if(std::begin(hats), std::end(hats), [&](const char* h) { return hat == h; }) == std::end(hats))
        r.Fail("unknown hat '" + hat + "' (none, cap, straw, wool, top, cone, cloth)");
    hairStyle = r.String("hairStyle", hairStyle);
    // "short" has no branch of its own in BuildPerson: it is the basic hair cap, to which "long"
    // and "bun" each add one piece.
    static const char* const styles[] = {"short", "long", "bun", "none"};
    if (std::find_if(std::begin(styles), std::end(styles), [&](const char* h) { return hairStyle == h; }) == std::end(styles))
        r.Fail("unknown hairStyle '" + hairStyle + "' (short, long, bun, none)");
    carries = r.String("carries", carries);
    // BuildPerson takes whatever is neither "none" nor "jar" to be a lantern, so it relies on this
    // check to keep other words out.
    if (carries != "none" && carries != "jar" && carries != "lantern") r.Fail("unknown carries '" + carries + "' (none, jar, lantern)");
    light = r.Vec4("light", light);
}

void LandCharacter::Build() {
    // Its own start in the idle motion, the same every run.
    m_Time = static_cast<float>(std::hash<std::string>{}(gameObject().name()) % 1000u) * 0.0131f;
    if (engine::Object* built = Part("Figure")) {   // a copy of a built character
        // Pose writes the figure's position anew each frame as this rest point plus offsets, so it
        // has to be recorded even when nothing is built.
        m_FigureRest = built->transform().localPosition();
        return;
    }
    engine::Object* figure = Pivot(gameObject(), "Figure", glm::vec3(0.0f));
    // Scaling this one object lets the builders below use fixed, unscaled measurements. It does
    // not scale the figure's own position, which is why Pose multiplies its offsets by the scale.
    figure->transform().SetLocalScale(glm::vec3(scale));
    switch (kind) {
        case Kind::Person: BuildPerson(*figure); break;
        case Kind::Dog: BuildDog(*figure); break;
        case Kind::Crab: BuildCrab(*figure); break;
        case Kind::Goat: BuildGoat(*figure); break;
        case Kind::Camel: BuildCamel(*figure); break;
        case Kind::Butterfly: BuildButterfly(*figure); break;
        case Kind::Gift: BuildGift(*figure); break;
    }
    m_FigureRest = figure->transform().localPosition();
    // Sets the starting pose at once, so that the parts do not show their unturned build positions
    // before the first Update.
    Pose(0.0f);
}

// ---- the kinds ----------------------------------------------------------------------------------

void LandCharacter::BuildPerson(engine::Object& f) {
    // The hip sits at 0.5 and the shoe reaches 0.5 below it, which puts the sole at ground level.
    // The body starts at 0.46, overlapping the top of the legs by 0.04 to hide the joint as they
    // swing.
    for (auto [name, x] : {std::pair{"LegL", -0.11f}, std::pair{"LegR", 0.11f}}) {
        engine::Object* leg = Pivot(f, name, {x, 0.5f, 0.0f});
        Mesh(*leg, "Leg", Shape::Box, {0.0f, -0.44f, 0.0f}, {0.15f, 0.44f, 0.17f}, trousers);
        Mesh(*leg, "Shoe", Shape::Box, {0.0f, -0.5f, 0.03f}, {0.17f, 0.08f, 0.25f}, shoes);
    }
    Mesh(f, "Body", Shape::Box, {0.0f, 0.46f, 0.0f}, {0.46f, 0.5f, 0.28f}, shirt);
    // The shoulder joint is at 0.9. The hand spans -0.5 to -0.36 below it and the sleeve ends at
    // -0.38, so the two overlap slightly and no gap opens at the wrist.
    for (auto [name, x] : {std::pair{"ArmL", -0.3f}, std::pair{"ArmR", 0.3f}}) {
        engine::Object* arm = Pivot(f, name, {x, 0.9f, 0.0f});
        Mesh(*arm, "Sleeve", Shape::Box, {0.0f, -0.38f, 0.0f}, {0.13f, 0.4f, 0.14f}, Shaded(shirt, 0.92f));
        Mesh(*arm, "Hand", Shape::Ball, {0.0f, -0.5f, 0.0f}, {0.075f, 0.14f, 0.075f}, skin, 6);
    }
    // The arm loop above has to run first, because this looks up the right arm it created.
    if (engine::Object* hand = carries == "none" ? nullptr : f.FindChild("ArmR")) {
        // Hung from the right hand, so it swings with the arm.
        if (carries == "jar") {
            engine::Object* jar = Mesh(*hand, "Jar", Shape::Cylinder, {0.0f, -0.66f, 0.06f}, {0.09f, 0.17f, 0.09f}, {0.85f, 0.93f, 0.98f, 1.0f}, 6);
            Mesh(*jar, "Glow", Shape::Ball, {0.0f, 0.03f, 0.0f}, {0.065f, 0.11f, 0.065f}, light, 6);
            Mesh(*jar, "Lid", Shape::Cylinder, {0.0f, 0.17f, 0.0f}, {0.095f, 0.03f, 0.095f}, Shaded(accent, 0.8f), 6);
        } else {
            // The base sits 0.82 below the shoulder and the handle's top is 0.35 above the base,
            // so it ends at -0.47, just inside the hand.
            engine::Object* lantern = Mesh(*hand, "Lantern", Shape::Box, {0.0f, -0.82f, 0.06f}, {0.16f, 0.03f, 0.16f}, kInk);
            Mesh(*lantern, "Light", Shape::Ball, {0.0f, 0.02f, 0.0f}, {0.075f, 0.2f, 0.075f}, light, 8);
            Mesh(*lantern, "Roof", Shape::Cone, {0.0f, 0.21f, 0.0f}, {0.11f, 0.09f, 0.11f}, kInk, 4);
            Mesh(*lantern, "Handle", Shape::Box, {0.0f, 0.29f, 0.0f}, {0.02f, 0.06f, 0.02f}, kInk);
        }
    }
    if (Worn(scarf)) {
        // The scarf belongs to the figure and not to the head, so it keeps still while the head
        // nods.
        Mesh(f, "Scarf", Shape::Cylinder, {0.0f, 0.9f, 0.0f}, {0.2f, 0.1f, 0.2f}, scarf, 8);
        Mesh(f, "ScarfEnd", Shape::Box, {0.11f, 0.62f, 0.15f}, {0.09f, 0.3f, 0.04f}, Shaded(scarf, 0.9f), 8, {0.0f, 0.0f, -8.0f});
    }
    if (Worn(backpack)) {
        engine::Object* pack = Mesh(f, "Backpack", Shape::Box, {0.0f, 0.5f, -0.21f}, {0.36f, 0.4f, 0.14f}, backpack);
        Mesh(*pack, "Flap", Shape::Box, {0.0f, 0.28f, -0.005f}, {0.37f, 0.12f, 0.15f}, Shaded(backpack, 0.8f));
    }
    // Hair, face and hat are children of the head, so the single turn that Pose gives the head
    // carries all of them. Their positions are measured from the chin end of the head, at 0.94.
    engine::Object* head = Mesh(f, "Head", Shape::Ball, {0.0f, 0.94f, 0.0f}, {0.27f, 0.5f, 0.25f}, skin, 10);
    // Slightly wider than the head (0.285 against 0.27) and set back by 0.04, which covers the
    // skull but leaves the face showing.
    if (hairStyle != "none") Mesh(*head, "Hair", Shape::Ball, {0.0f, 0.23f, -0.04f}, {0.285f, 0.34f, 0.27f}, hair, 10);
    if (hairStyle == "long") Mesh(*head, "HairBack", Shape::Box, {0.0f, -0.02f, -0.16f}, {0.42f, 0.42f, 0.12f}, hair);
    if (hairStyle == "bun") Mesh(*head, "Bun", Shape::Ball, {0.0f, 0.2f, -0.25f}, {0.12f, 0.22f, 0.12f}, hair, 8);
    for (auto [name, x] : {std::pair{"EyeL", -0.085f}, std::pair{"EyeR", 0.085f}})
        Mesh(*head, name, Shape::Box, {x, 0.21f, 0.235f}, {0.05f, 0.07f, 0.04f}, kInk);
    Mesh(*head, "Nose", Shape::Ball, {0.0f, 0.14f, 0.24f}, {0.035f, 0.06f, 0.035f}, Shaded(skin, 0.9f), 6);
    const glm::vec4 band = Shaded(hatColor, 0.75f);
    if (hat == "cap") {
        engine::Object* h = Mesh(*head, "Hat", Shape::Cylinder, {0.0f, 0.36f, -0.02f}, {0.3f, 0.24f, 0.3f}, hatColor, 10);
        Mesh(*h, "Brim", Shape::Box, {0.0f, 0.0f, 0.27f}, {0.36f, 0.03f, 0.2f}, band);
    } else if (hat == "straw" || hat == "top") {
        // A brim with a crown on it and a band round the crown: wide and low, or narrow and tall.
        const bool straw = hat == "straw";
        const float brim = straw ? 0.5f : 0.36f, crown = straw ? 0.27f : 0.22f, tall = straw ? 0.25f : 0.38f;
        engine::Object* h = Mesh(*head, "Hat", Shape::Cylinder, {0.0f, straw ? 0.36f : 0.42f, 0.0f}, {brim, 0.03f, brim}, hatColor, 12);
        Mesh(*h, "Crown", Shape::Cylinder, {0.0f, 0.02f, 0.0f}, {crown, tall, crown}, hatColor, 10);
        // The extra 0.006 of radius holds the band just outside the crown, so the two surfaces do
        // not coincide and flicker.
        Mesh(*h, "Band", Shape::Cylinder, {0.0f, 0.03f, 0.0f}, {crown + 0.006f, 0.06f, crown + 0.006f}, accent, 10);
    } else if (hat == "wool") {
        // The radius of 0.305 exceeds the hair's 0.285, so the hair does not poke through the hat.
        // The cloth hat below uses the same width.
        engine::Object* h = Mesh(*head, "Hat", Shape::Ball, {0.0f, 0.25f, -0.03f}, {0.305f, 0.38f, 0.3f}, hatColor, 10);
        Mesh(*h, "Cuff", Shape::Cylinder, {0.0f, 0.0f, 0.0f}, {0.3f, 0.09f, 0.295f}, accent, 10);
        Mesh(*h, "Pompom", Shape::Ball, {0.0f, 0.34f, 0.0f}, {0.09f, 0.16f, 0.09f}, accent, 8);
    } else if (hat == "cloth") {
        engine::Object* h = Mesh(*head, "Hat", Shape::Ball, {0.0f, 0.2f, -0.02f}, {0.305f, 0.38f, 0.3f}, hatColor, 10);
        Mesh(*h, "Tail", Shape::Box, {0.0f, -0.3f, -0.23f}, {0.38f, 0.38f, 0.06f}, Shaded(hatColor, 0.92f));
        Mesh(*h, "Cord", Shape::Cylinder, {0.0f, 0.12f, 0.0f}, {0.31f, 0.05f, 0.305f}, accent, 10);
    } else if (hat == "cone") {
        engine::Object* h = Mesh(*head, "Hat", Shape::Cone, {0.0f, 0.38f, 0.0f}, {0.25f, 0.45f, 0.25f}, hatColor, 8);
        // Starts at 0.42 on a cone 0.45 tall, so the tip is buried inside the ball.
        Mesh(*h, "Pompom", Shape::Ball, {0.0f, 0.42f, 0.0f}, {0.07f, 0.13f, 0.07f}, accent, 6);
    }
}

// The hips are at 0.28 and the legs are just as long, so the feet meet the ground. The body begins
// at 0.25 and hides the joints.
void LandCharacter::BuildDog(engine::Object& f) {
    const glm::vec4 ears = accent;
    for (auto [name, x, z] : {std::tuple{"LegFL", -0.11f, 0.22f}, std::tuple{"LegFR", 0.11f, 0.22f},
                              std::tuple{"LegBL", -0.11f, -0.22f}, std::tuple{"LegBR", 0.11f, -0.22f}}) {
        engine::Object* leg = Pivot(f, name, {x, 0.28f, z});
        Mesh(*leg, "Leg", Shape::Box, {0.0f, -0.28f, 0.0f}, {0.09f, 0.28f, 0.09f}, fur);
    }
    Mesh(f, "Body", Shape::Box, {0.0f, 0.25f, 0.0f}, {0.34f, 0.28f, 0.62f}, fur);
    engine::Object* head = Mesh(f, "Head", Shape::Box, {0.0f, 0.42f, 0.36f}, {0.3f, 0.28f, 0.28f}, fur);
    Mesh(*head, "Snout", Shape::Box, {0.0f, 0.02f, 0.2f}, {0.18f, 0.13f, 0.16f}, Shaded(fur, 1.12f));
    Mesh(*head, "Nose", Shape::Box, {0.0f, 0.1f, 0.285f}, {0.07f, 0.06f, 0.04f}, kInk);
    for (auto [name, x] : {std::pair{"EyeL", -0.08f}, std::pair{"EyeR", 0.08f}})
        Mesh(*head, name, Shape::Box, {x, 0.16f, 0.145f}, {0.05f, 0.05f, 0.02f}, kInk);
    // The tilt changes sign with the side to keep the ears mirrored, both leaning in at the top.
    for (auto [name, x] : {std::pair{"EarL", -0.17f}, std::pair{"EarR", 0.17f}})
        Mesh(*head, name, Shape::Box, {x, 0.04f, -0.01f}, {0.07f, 0.24f, 0.13f}, ears, 8, {0.0f, 0.0f, x < 0 ? -10.0f : 10.0f});
    if (Worn(collar)) Mesh(f, "Collar", Shape::Box, {0.0f, 0.42f, 0.27f}, {0.32f, 0.06f, 0.1f}, collar);
    // The cone stands upright here; Pose leans it back and wags it around this joint at the rump.
    engine::Object* tail = Pivot(f, "Tail", {0.0f, 0.48f, -0.3f});
    Mesh(*tail, "Tip", Shape::Cone, glm::vec3(0.0f), {0.05f, 0.28f, 0.05f}, ears, 6);
}

void LandCharacter::BuildCrab(engine::Object& f) {
    // Its side leads: the figure is turned a quarter, so walking forwards it goes sideways.
    f.transform().SetLocalRotation(AboutY(90.0f));
    // The quarter turn above lasts, because the crab's case in Pose changes the figure's position
    // but not its rotation.
    Mesh(f, "Body", Shape::Ball, {0.0f, 0.08f, 0.0f}, {0.34f, 0.26f, 0.26f}, shell, 10);
    for (auto [name, x] : {std::pair{"EyeL", -0.08f}, std::pair{"EyeR", 0.08f}}) {
        engine::Object* stalk = Mesh(f, name, Shape::Box, {x, 0.28f, 0.14f}, {0.035f, 0.12f, 0.035f}, shell);
        Mesh(*stalk, "Eye", Shape::Ball, {0.0f, 0.11f, 0.0f}, {0.05f, 0.09f, 0.05f}, kInk, 6);
    }
    for (auto [name, x] : {std::pair{"ClawL", -0.3f}, std::pair{"ClawR", 0.3f}}) {
        engine::Object* claw = Pivot(f, name, {x, 0.2f, 0.12f});
        Mesh(*claw, "Arm", Shape::Box, {0.0f, -0.035f, 0.08f}, {0.07f, 0.07f, 0.18f}, shell);
        Mesh(*claw, "Pincer", Shape::Ball, {0.0f, -0.07f, 0.22f}, {0.1f, 0.15f, 0.12f}, accent, 8);
    }
    int i = 0;
    // Legs are numbered 1 to 3 from front to back on both sides, giving LegL1 to LegR3, the names
    // Pose uses to group them. The side factor mirrors both the offset and the tilt, so the outer
    // ends slope downwards.
    for (float z : {0.08f, -0.02f, -0.12f}) {
        ++i;
        for (float side : {-1.0f, 1.0f}) {
            const std::string name = std::string(side < 0 ? "LegL" : "LegR") + std::to_string(i);
            engine::Object* leg = Pivot(f, name.c_str(), {side * 0.26f, 0.16f, z});
            Mesh(*leg, "Leg", Shape::Box, {side * 0.11f, -0.02f, 0.0f}, {0.22f, 0.04f, 0.04f}, Shaded(shell, 0.85f), 8,
                 {0.0f, 0.0f, side * -35.0f});
        }
    }
}

// The hoof ends 0.38 below a hip at 0.38, so it rests on the ground, and it overlaps the leg by
// 0.01.
void LandCharacter::BuildGoat(engine::Object& f) {
    for (auto [name, x, z] : {std::tuple{"LegFL", -0.12f, 0.24f}, std::tuple{"LegFR", 0.12f, 0.24f},
                              std::tuple{"LegBL", -0.12f, -0.24f}, std::tuple{"LegBR", 0.12f, -0.24f}}) {
        engine::Object* leg = Pivot(f, name, {x, 0.38f, z});
        Mesh(*leg, "Leg", Shape::Box, {0.0f, -0.34f, 0.0f}, {0.09f, 0.34f, 0.09f}, fur);
        Mesh(*leg, "Hoof", Shape::Box, {0.0f, -0.38f, 0.0f}, {0.1f, 0.05f, 0.1f}, Shaded(accent, 0.6f));
    }
    Mesh(f, "Body", Shape::Box, {0.0f, 0.34f, 0.0f}, {0.36f, 0.3f, 0.66f}, fur);
    engine::Object* head = Mesh(f, "Head", Shape::Box, {0.0f, 0.58f, 0.36f}, {0.22f, 0.24f, 0.26f}, fur);
    // The negative turn about X leans the horns backwards, since the animals face along +z.
    for (auto [name, x] : {std::pair{"HornL", -0.06f}, std::pair{"HornR", 0.06f}})
        Mesh(*head, name, Shape::Cone, {x, 0.22f, -0.04f}, {0.04f, 0.22f, 0.04f}, accent, 6, {-35.0f, 0.0f, 0.0f});
    for (auto [name, x] : {std::pair{"EarL", -0.14f}, std::pair{"EarR", 0.14f}})
        Mesh(*head, name, Shape::Box, {x, 0.15f, 0.0f}, {0.12f, 0.04f, 0.06f}, Shaded(fur, 0.9f), 8, {0.0f, 0.0f, x < 0 ? 20.0f : -20.0f});
    for (auto [name, x] : {std::pair{"EyeL", -0.07f}, std::pair{"EyeR", 0.07f}})
        Mesh(*head, name, Shape::Box, {x, 0.15f, 0.125f}, {0.045f, 0.045f, 0.02f}, kInk);
    // Turned by 180 degrees so the cone points down: from its base at 0.03 in the head it reaches
    // to -0.11.
    Mesh(*head, "Beard", Shape::Cone, {0.0f, 0.03f, 0.2f}, {0.045f, 0.14f, 0.045f}, Shaded(fur, 0.8f), 6, {180.0f, 0.0f, 0.0f});
    engine::Object* tail = Pivot(f, "Tail", {0.0f, 0.6f, -0.32f});
    Mesh(*tail, "Tip", Shape::Box, glm::vec3(0.0f), {0.07f, 0.12f, 0.05f}, fur);
}

void LandCharacter::BuildCamel(engine::Object& f) {
    for (auto [name, x, z] : {std::tuple{"LegFL", -0.14f, 0.3f}, std::tuple{"LegFR", 0.14f, 0.3f},
                              std::tuple{"LegBL", -0.14f, -0.3f}, std::tuple{"LegBR", 0.14f, -0.3f}}) {
        engine::Object* leg = Pivot(f, name, {x, 0.9f, z});
        Mesh(*leg, "Leg", Shape::Box, {0.0f, -0.9f, 0.0f}, {0.1f, 0.9f, 0.1f}, Shaded(fur, 0.9f));
        Mesh(*leg, "Pad", Shape::Box, {0.0f, -0.92f, 0.01f}, {0.13f, 0.05f, 0.14f}, Shaded(accent, 0.7f));
    }
    Mesh(f, "Body", Shape::Box, {0.0f, 0.85f, 0.0f}, {0.42f, 0.4f, 0.9f}, fur);
    // Both humps start at 1.12, well below the top of the body at 1.25, so they grow out of the
    // back without a seam.
    Mesh(f, "Hump1", Shape::Ball, {0.0f, 1.12f, 0.17f}, {0.2f, 0.36f, 0.22f}, Shaded(fur, 0.92f), 8);
    Mesh(f, "Hump2", Shape::Ball, {0.0f, 1.12f, -0.2f}, {0.19f, 0.32f, 0.21f}, Shaded(fur, 0.92f), 8);
    // The neck leans 30 degrees forward and the head, its child, is turned back by the same 30 to
    // stay level. Pose starts from the same 30 when it rocks the neck, so a change to the lean
    // must be made in both places.
    engine::Object* neck = Mesh(f, "Neck", Shape::Box, {0.0f, 1.0f, 0.42f}, {0.16f, 0.62f, 0.18f}, fur, 8, {30.0f, 0.0f, 0.0f});
    engine::Object* head = Mesh(*neck, "Head", Shape::Box, {0.0f, 0.58f, 0.02f}, {0.2f, 0.2f, 0.38f}, fur, 8, {-30.0f, 0.0f, 0.0f});
    Mesh(*head, "Muzzle", Shape::Box, {0.0f, 0.0f, 0.17f}, {0.17f, 0.14f, 0.1f}, Shaded(fur, 1.12f));
    for (auto [name, x] : {std::pair{"EyeL", -0.1f}, std::pair{"EyeR", 0.1f}})
        Mesh(*head, name, Shape::Box, {x, 0.12f, 0.06f}, {0.02f, 0.04f, 0.05f}, kInk);
    for (auto [name, x] : {std::pair{"EarL", -0.09f}, std::pair{"EarR", 0.09f}})
        Mesh(*head, name, Shape::Box, {x, 0.2f, -0.12f}, {0.05f, 0.08f, 0.04f}, Shaded(fur, 0.85f));
    if (Worn(collar)) Mesh(*neck, "Collar", Shape::Box, {0.0f, 0.08f, 0.0f}, {0.19f, 0.07f, 0.21f}, collar);
    engine::Object* tail = Pivot(f, "Tail", {0.0f, 1.18f, -0.45f});
    // Hung below its joint, so that the swing in Pose moves the lower end while the root stays at
    // the rump.
    Mesh(*tail, "Tip", Shape::Box, {0.0f, -0.3f, 0.0f}, {0.05f, 0.3f, 0.04f}, Shaded(fur, 0.8f));
}

void LandCharacter::BuildButterfly(engine::Object& f) {
    Mesh(f, "Body", Shape::Box, {0.0f, -0.015f, 0.0f}, {0.03f, 0.03f, 0.16f}, Shaded(wings, 0.35f));
    for (auto [name, side] : {std::pair{"WingL", -1.0f}, std::pair{"WingR", 1.0f}}) {
        // The hinge lies at the edge of the body, half its 0.03 width from the middle. Each wing
        // panel is shifted outwards by half its own width, so its inner edge sits on the hinge and
        // the flap opens from there.
        engine::Object* wing = Pivot(f, name, {side * 0.015f, 0.0f, 0.0f});
        Mesh(*wing, "Upper", Shape::Box, {side * 0.08f, 0.0f, 0.03f}, {0.16f, 0.01f, 0.12f}, wings);
        Mesh(*wing, "Lower", Shape::Box, {side * 0.055f, 0.0f, -0.055f}, {0.11f, 0.01f, 0.08f}, accent);
    }
}

void LandCharacter::BuildGift(engine::Object& f) {
    Mesh(f, "Box", Shape::Box, glm::vec3(0.0f), {0.5f, 0.42f, 0.5f}, box);
    // The ribbons are 0.02 longer and taller than the box, so they stand out from its faces and do
    // not flicker against them.
    Mesh(f, "RibbonX", Shape::Box, glm::vec3(0.0f), {0.52f, 0.44f, 0.1f}, accent);
    Mesh(f, "RibbonZ", Shape::Box, glm::vec3(0.0f), {0.1f, 0.44f, 0.52f}, accent);
    for (auto [name, side] : {std::pair{"BowL", -1.0f}, std::pair{"BowR", 1.0f}})
        Mesh(f, name, Shape::Ball, {side * 0.08f, 0.42f, 0.0f}, {0.09f, 0.12f, 0.05f}, accent, 8, {0.0f, 0.0f, side * -35.0f});
    Mesh(f, "Tag", Shape::Box, {0.13f, 0.44f, 0.14f}, {0.16f, 0.012f, 0.11f}, kWhite, 8, {0.0f, 25.0f, 0.0f});
}

// ---- the motion ---------------------------------------------------------------------------------

void LandCharacter::Update() {
    const float dt = engine::Engine::Current().time().deltaTime;
    // Looked up each frame and may be null. The character then counts as not walking, and the
    // phase below stays where it is.
    const auto* walker = gameObject().GetComponent<DecoWalkController>();
    m_Walking = walker && walker->walking();
    // Eases in and out over about a sixth of a second; a stride is a step of ~0.5 (scaled) per pi.
    m_Amount = std::clamp(m_Amount + (m_Walking ? dt : -dt) * 6.0f, 0.0f, 1.0f);
    // Ties the steps to the distance covered. At walk speed 5 and scale 1 the phase gains 10 pi
    // per second, or ten steps of 0.5; at scale 2 it is five steps of 1. It keeps running while
    // the amount eases out, so the legs settle in motion and do not freeze midway.
    if (m_Amount > 0.0f && walker) m_Phase += dt * kPi * walker->walkSpeed / (0.5f * scale);
    m_Time += dt;
    Pose(dt);
}

// The time step is ignored: the pose follows from the stored clocks and walking state, and every
// turn is absolute. Calling it again without an Update gives the same result, and no error builds
// up over time.
void LandCharacter::Pose(float) {
    engine::Object* figure = Part("Figure");
    if (!figure) return;
    const Swing w = WalkSwing(m_Phase, m_Amount);
    // The complement of the walking amount fades the resting motion out as the walk fades in. At
    // an amount of 0.25, a 3 degree sway is down to 2.25.
    const float t = m_Time, rest = 1.0f - m_Amount;
    auto part = [this](const char* path) { return Part(std::string("Figure/") + path); };
    glm::vec3 at = m_FigureRest + glm::vec3(0.0f, w.bob * scale, 0.0f);
    switch (kind) {
        case Kind::Person: {
            const float sway = 3.0f * rest * std::sin(t * 1.7f);   // arms at ease
            Turn(part("LegL"), AboutX(w.legL));
            Turn(part("LegR"), AboutX(w.legR));
            // The turn about Z acts first and holds the arm 5 degrees away from the body; the
            // swing about X then carries it forwards and back. The right arm mirrors both the tilt
            // and the sway.
            Turn(part("ArmL"), AboutX(w.armL + sway) * AboutZ(-5.0f));
            Turn(part("ArmR"), AboutX(w.armR - sway) * AboutZ(5.0f));
            Turn(part("Head"), AboutX(2.0f * rest * std::sin(t * 0.9f)));
            break;
        }
        case Kind::Dog:
        case Kind::Goat: {
            // A trot: each front leg with the hind leg across from it.
            Turn(part("LegFL"), AboutX(w.legL));
            Turn(part("LegBR"), AboutX(w.legL));
            Turn(part("LegFR"), AboutX(w.legR));
            Turn(part("LegBL"), AboutX(w.legR));
            if (kind == Kind::Dog) {
                // The lean of 35 degrees is applied before the wag. Without it the tail would
                // stand along the Y axis, and turning it about that axis would merely spin it in
                // place.
                Turn(part("Tail"), AboutY(28.0f * std::sin(t * (m_Walking ? 14.0f : 8.0f))) * AboutX(-35.0f));
                Turn(part("Head"), AboutZ(6.0f * rest * std::sin(t * 0.8f)));
            } else {
                // Flicks between 30 and 10 degrees of backward lean.
                Turn(part("Tail"), AboutX(-20.0f + 10.0f * std::sin(t * 6.0f)));
                Turn(part("Head"), AboutX(7.0f * rest * std::sin(t * 1.1f)));
            }
            break;
        }
        case Kind::Crab: {
            int i = 0;
            // The order matters: the first three names swing one way and the last three the other,
            // so neighbouring legs alternate and each group has legs on both sides. At rest they
            // still fidget by up to 7.2 degrees (18 times 0.4).
            for (const char* name : {"LegL1", "LegR2", "LegL3", "LegR1", "LegL2", "LegR3"}) {
                const float sign = i++ < 3 ? 1.0f : -1.0f;
                Turn(part(name), AboutY(sign * (18.0f * std::sin(t * 9.0f) * rest * 0.4f + w.legL * 0.7f)));
            }
            // The maximum with 0 holds the claw at 28 degrees for half of the cycle and lifts it
            // to as much as 46 in the other half. The 1.4 offset below keeps the two claws from
            // rising together.
            Turn(part("ClawL"), AboutX(-28.0f - 18.0f * std::max(0.0f, std::sin(t * 1.6f))));   // raised, now and then higher
            Turn(part("ClawR"), AboutX(-28.0f - 18.0f * std::max(0.0f, std::sin(t * 1.6f + 1.4f))));
            at += glm::vec3(0.18f * scale * rest * std::sin(t * 0.9f), 0.0f, 0.0f);   // a shuffle to the side
            break;
        }
        case Kind::Butterfly: {
            const float flap = 55.0f * std::sin(t * 18.0f);
            // Opposite signs make the wings beat as mirror images, about three times a second.
            Turn(part("WingL"), AboutZ(flap));
            Turn(part("WingR"), AboutZ(-flap));
            const glm::vec3 drift{0.7f * std::sin(t * 0.7f), 0.3f * std::sin(t * 1.9f), 0.5f * std::sin(t * 1.1f)};
            // This is the time derivative of the drift above, so its factors repeat the amplitudes
            // and frequencies there and must change with them. The vertical part is left at 0 to
            // keep the body level in its turns.
            const glm::vec3 ahead{0.7f * 0.7f * std::cos(t * 0.7f), 0.0f, 0.5f * 1.1f * std::cos(t * 1.1f)};
            at += drift * scale;
            // The heading is measured from +z: at time 0 the direction is (0.49, 0.55), or about
            // 42 degrees. When the motion almost stops there is no usable direction, so the last
            // heading stays.
            if (glm::length(ahead) > 1e-4f) figure->transform().SetLocalRotation(AboutY(glm::degrees(std::atan2(ahead.x, ahead.z))));
            break;
        }
        case Kind::Camel: {
            // A pace: both legs of a side together, and the long neck rocks with the stride.
            Turn(part("LegFL"), AboutX(w.legL * 0.8f));
            Turn(part("LegBL"), AboutX(w.legL * 0.8f));
            Turn(part("LegFR"), AboutX(w.legR * 0.8f));
            Turn(part("LegBR"), AboutX(w.legR * 0.8f));
            // Doubling the phase rocks the neck once per step and not once per pair. At full walk
            // it moves between 35 degrees at phase 0 and 25 at pi/2, and the slow resting sway has
            // faded out by then.
            Turn(part("Neck"), AboutX(30.0f + 4.0f * std::sin(t * 0.7f) * rest + 5.0f * m_Amount * std::cos(m_Phase * 2.0f)));
            Turn(part("Tail"), AboutZ(10.0f * std::sin(t * 1.3f)));
            break;
        }
        // No part moves, though the shared bob would still lift the whole gift if it were given a
        // walker.
        case Kind::Gift: break;
    }
    // Written once at the end, after the cases above have added their own offsets to the rest
    // position and bob.
    figure->transform().SetLocalPosition(at);
}
