#pragma once
// One of a land's inhabitants, built like the land itself: flat, vertex-coloured parts
// (LandPrimitive meshes) put together when it wakes from a few settings in the scene file, and
// moved by a small animation of its own. The kinds:
//   person    legs, body, arms, a head with hair and eyes; a hat, a scarf, a backpack when named
//   dog       four legs, body, a head with snout and floppy ears, a tail that wags, a collar
//   crab      a round shell, eyes on stalks, two claws, three legs a side; it walks sideways
//   goat      four legs, body, a head with horns and a beard, a short tail
//   camel     long legs that pace (both of a side together), two humps, a long neck
//   butterfly two pairs of wings that flap while it flutters around its spot
//   gift      a wrapped box with a ribbon, a bow and a tag (a thing: it does not move)
//
// Walking (said by a DecoWalkController on the same object) bobs the figure and swings its legs,
// and a person's arms against them, in opposite phase; when the walk stops every limb swings back
// to rest. Standing, a person sways its arms a little, a dog wags, a crab raises its claws and
// shuffles, a goat nods, a camel sways its neck. Each character's idle motion starts at its own
// phase (from its name), so two never move in step, and the same scene always moves the same way.
//
// Scene-file fields: "kind"; "scale" (1: a person about 1.45 tall); colours "skin", "hair",
// "shirt", "trousers", "shoes", "hatColor", "accent" (hat bands, ears, claws, horns, ribbons),
// "fur" (dog, goat, camel), "shell" (crab), "wings" (butterfly), "box" (gift), and, when worn, "scarf",
// "backpack", "collar"; "hat": none, cap, straw, wool, top, cone, cloth (a head cloth); "hairStyle": short, long, bun,
// none; "carries": none, jar (a jar of fireflies), lantern (a lantern that glows), held in the
// right hand and swung with it; "light" the colour of what glows in it. The parts are children named as a player would name them: "Figure/Head/Hat",
// "Figure/LegL", "Figure/ArmR", "Figure/Tail", ...
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Object;
}

class LandCharacter : public engine::Component {
    SHARDLANDS_COMPONENT(LandCharacter)
public:
    enum class Kind { Person, Dog, Crab, Goat, Camel, Butterfly, Gift };
    static bool ParseKind(const std::string& text, Kind& out);

    Kind kind = Kind::Person;
    float scale = 1.0f;
    glm::vec4 skin{0.96f, 0.80f, 0.66f, 1.0f};
    glm::vec4 hair{0.36f, 0.25f, 0.18f, 1.0f};
    glm::vec4 shirt{0.90f, 0.45f, 0.45f, 1.0f};
    glm::vec4 trousers{0.27f, 0.35f, 0.47f, 1.0f};
    glm::vec4 shoes{0.24f, 0.17f, 0.13f, 1.0f};
    glm::vec4 hatColor{0.85f, 0.30f, 0.25f, 1.0f};
    glm::vec4 accent{1.0f, 0.85f, 0.35f, 1.0f};
    glm::vec4 fur{0.85f, 0.62f, 0.38f, 1.0f};
    glm::vec4 shell{0.90f, 0.33f, 0.22f, 1.0f};
    glm::vec4 wings{1.0f, 0.72f, 0.20f, 1.0f};
    glm::vec4 box{0.30f, 0.55f, 0.90f, 1.0f};
    glm::vec4 scarf{-1.0f};            // negative: none worn (the same for backpack and collar)
    glm::vec4 backpack{-1.0f};
    glm::vec4 collar{-1.0f};
    std::string hat = "none";
    std::string hairStyle = "short";
    std::string carries = "none";
    glm::vec4 light{1.0f, 0.93f, 0.46f, 1.0f};

    // The walk: the angles (degrees about the hip or shoulder, forward positive) of each limb and
    // the lift of the figure, at a phase of the stride (radians; 2 pi is two steps) and an amount
    // from 0 (at rest) to 1 (a full stride). The two legs swing in opposite phase, and each arm
    // against the leg on its own side.
    struct Swing {
        float legL = 0, legR = 0, armL = 0, armR = 0, bob = 0;
    };
    static Swing WalkSwing(float phase, float amount);
    static constexpr float kLegSwing = 28.0f, kArmSwing = 24.0f, kBob = 0.06f;

    bool walking() const { return m_Walking; }
    float walkAmount() const { return m_Amount; }   // eases to 1 while walking, back to 0 at rest
    engine::Object* Part(const std::string& path) const;   // below this object, null when not built

    void Build();          // the parts from the fields (once: a copy finds the parts it was copied with)
    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Awake() override { Build(); }
    void Update() override;

private:
    float m_Phase = 0.0f;      // of the stride
    float m_Amount = 0.0f;
    float m_Time = 0.0f;       // of the idle motion, from a start of its own
    bool m_Walking = false;
    glm::vec3 m_FigureRest{0.0f};

    void BuildPerson(engine::Object& figure);
    void BuildDog(engine::Object& figure);
    void BuildCrab(engine::Object& figure);
    void BuildGoat(engine::Object& figure);
    void BuildCamel(engine::Object& figure);
    void BuildButterfly(engine::Object& figure);
    void BuildGift(engine::Object& figure);
    void Pose(float dt);
};
