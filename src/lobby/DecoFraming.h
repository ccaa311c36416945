#pragma once
// Where the camera stands to show a new decoration of the land during its presentation, whole and
// unhidden. From the close-up's height and pitch it tries directions around the decoration,
// nearest to the close-up's own first, and takes the first from which the sight lines to what
// must be seen (the corners and the centre of each box) cross no other mesh's world box, the
// camera stands inside none, and the owner's speech bubble covers neither her head nor the
// decoration, for every turn of the ground's sway. Far enough back that the whole box fits the
// picture's width with a margin, a little below it so that it sits in the upper part of the
// screen, clear of the story line at the bottom. Deterministic: the same land, in the same state,
// gives the same shot. Computes only; the caller moves the camera.
//
// DecoClearSight then keeps the view clear while the presentation lasts: whatever still comes
// between the camera and what must be seen (a walker, a firefly) fades out, all of it, until it
// has passed.
#include <map>
#include <string>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Material;
class Transform;
class MeshRenderer;
class Object;
}  // namespace engine
class LandController;

class DecoFraming {
public:
    // The world box around every mesh under the object, hidden ones included (a decoration is
    // framed before it rises into view). False when it has no mesh.
    static bool Bounds(const engine::Object& target, glm::vec3& centre, glm::vec3& extents);
    // The camera position that frames a box of that centre and half-size, seen along forward,
    // with the camera's up, vertical field of view (degrees) and aspect (width / height).
    static glm::vec3 Position(const glm::vec3& centre, const glm::vec3& extents, const glm::vec3& forward, const glm::vec3& up,
                              float fieldOfView, float aspect, float minDistance);

    // What one shot of the presentation shows.
    struct Subject {
        engine::Object* deco = nullptr;      // the new decoration: whole, unhidden
        engine::Object* speaker = nullptr;   // the owner: her bubble stays off her head and off the decoration
        bool withSpeaker = false;            // she is in the shot too, whole and unhidden, beside the decoration
        bool speakerOptional = false;        // unless no such shot is clear and one of the decoration alone is
        bool hasExtra = false;               // one more world box to take in (the bird where it will perch)
        engine::Bounds extra;
        glm::vec2 bubbleSize{180.0f, 130.0f};   // the speech bubble, in canvas units (1080 across)
    };
    // The close-up the shot keeps the feel of, and the camera's lens.
    struct Lens {
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};               // degrees; the shot keeps the pitch and roll, turns the yaw
        float fieldOfView = 42.0f;
        float aspect = 1080.0f / 1920.0f;
        float minDistance = 0.0f;            // never nearer than this to the framed box's middle
    };
    struct Shot {
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
        float turn = 0.0f;                   // degrees from the close-up's direction
        int blockedLines = 0;                // sight lines still crossed (0: a clear view)
        bool bubbleClear = true;
        bool valid = false;
    };
    // The subject of a Deco stage's shot: its decoration with the owner beside it, speaking of it
    // (on the land's last stage always, else when that shot can be clear); withPerch: and the bird
    // where it will perch (after the land's last stage).
    static Subject ForStage(LandController& land, const std::string& decoName, bool lastOfLand, bool withPerch);
    // The world box of the land's bird as it will sit at the end of its flight to the owner.
    static bool PerchBox(LandController& land, engine::Bounds& box);
    // The lens of a camera at the close-up pose: its pitch and height, never nearer the framed
    // box than 0.6 of the close-up's distance from the land's middle (small things keep their place).
    static Lens CloseUpLens(const engine::Transform& closeUp, const engine::Camera& camera);
    // The shot for the subject on this land (its meshes as they stand now, the ground's sway
    // taken into account).
    static Shot Choose(LandController& land, const Subject& subject, const Lens& lens);

private:
    static Shot ChooseFor(LandController& land, const Subject& subject, const Lens& lens);

public:

    // The points sight lines go to: the corners and the centre of a box whose floor is raised to
    // `floor` (the ground it stands on does not count as being in the way); dense: a grid of
    // five a side (125 points), for what passes by.
    static std::vector<glm::vec3> SightPoints(const engine::Bounds& box, float floor, bool dense = false);
    static constexpr float kFloorLift = 0.15f;   // the floor: this far above where the thing stands
    // The box the sight lines go to: the object's own mesh (a decoration's picture, not the base
    // it stands on) when it has one, else every mesh under it. False when it has none.
    static bool SightBox(const engine::Object& target, engine::Bounds& box);
    // True when the segment from a to b passes through the box.
    static bool SegmentHitsBox(const glm::vec3& a, const glm::vec3& b, const engine::Bounds& box);
    // True when it passes through one of the renderer's triangles (its box first, as a quick
    // test): a cone's box holds much air beside its tip, which hides nothing.
    static bool SegmentHitsMesh(const glm::vec3& a, const glm::vec3& b, const engine::MeshRenderer& renderer);
    // The head of a speaker: the box of the part named "Head" under it (hat and hair included),
    // else the top quarter of its box.
    static bool HeadBox(const engine::Object& speaker, engine::Bounds& head);
    // The rectangle (x0, y0, x1, y1, canvas units from the screen's middle, y up) that a box
    // covers on a screen of that canvas size, seen through viewProjection; false when any of it
    // lies behind the camera.
    static bool ScreenRect(const glm::mat4& viewProjection, const glm::vec2& canvas, const engine::Bounds& box, glm::vec4& rect);
    // Where the bubble's bottom middle goes (canvas units from the screen's middle) over a head
    // that covers headRect on the screen: above it, its tail ending clear of the head; when that
    // would cover `avoid` (the decoration the owner speaks of), beside the head on the side away
    // from it. The whole bubble stays on the screen. The rectangle it covers, tail included, in
    // bubbleRect; where the tail hangs (from the bubble's middle, as near the head's as it can) in tail.
    static glm::vec2 BubblePlace(const glm::vec4& headRect, const glm::vec2& canvas, const glm::vec2& bubbleSize, const glm::vec4* avoid,
                                 glm::vec4* bubbleRect, float* tail = nullptr);
    static constexpr float kBubbleTail = 38.0f;   // the tail reaches this far below the bubble
    static constexpr float kBubbleGap = 18.0f;    // and ends this far above the head
    static constexpr float kBubbleCorner = 44.0f; // the tail keeps this far from the bubble's sides
};

// Fades what comes between the camera and the presentation's subject while it lasts, and gives
// every mesh back its own material when it ends (Stop, or the component's end).
class DecoClearSight : public engine::Component {
    SHARDLANDS_COMPONENT(DecoClearSight)
public:
    static constexpr float kFadedAlpha = 0.2f;
    static constexpr float kFadeSeconds = 0.25f;

    // What must stay in sight (their own meshes never fade); replaces the earlier list.
    void Keep(std::vector<engine::Object*> targets);
    void Stop();                                         // everything back as it was
    void Look();                                         // what is in the way from the camera now (every frame)
    bool IsFaded(const engine::MeshRenderer& renderer) const;   // in the way: faded (or fading) out now
    int fadedCount() const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Faded {
        engine::Ref<engine::MeshRenderer> renderer;
        std::shared_ptr<engine::Material> own;          // the renderer's material before the fade
        std::shared_ptr<engine::Material> see;          // its see-through copy
        float alpha = 1.0f;
        bool inTheWay = false;
    };
    void Fade(float seconds);
    const engine::Object* ThingOf(const engine::Object& part) const;
    std::vector<engine::Ref<engine::Object>> m_Targets;
    std::map<const engine::MeshRenderer*, Faded> m_Faded;
};
