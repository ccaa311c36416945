#pragma once
// The controller of one land scene (a small diorama behind the lobby). It knows the land's
// decoration objects (each named after the resource of the stage that unlocks it), its prince,
// its scene-change bird and its ground; it shows the decorations of solved stages at once, lets
// one new decoration rise with an effect, and shows or hides the bird. What the story brings with a
// stage (a StoryArrival: Biscuit, the crabs) is shown and hidden with that stage's decoration name. While the lobby is up the
// ground sways; in the zoom view (isInput) the player turns it by dragging and pinches the camera.
//
// One per land scene, on the object tagged "LandController"; it lives as long as its scene and
// does nothing while the scene's roots are switched off. It never changes the player record.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class PrinceController;
class SceneChangeBirdController;

class LandController : public engine::Component {
    SHARDLANDS_COMPONENT(LandController)
public:
    static constexpr float LoopAnimMin = -8.0f;   // left end of the ground's sway, degrees
    static constexpr float LoopAnimMax = 8.0f;    // right end

    engine::Ref<PrinceController> princeController;
    engine::Ref<SceneChangeBirdController> sceneChangeBirdController;   // may be empty
    std::vector<engine::Ref<engine::Object>> gameDecos;                 // named after their stages' resource
    engine::Ref<engine::Object> ground;
    // The sky behind the land: the main camera clears to it while this land is the active one.
    glm::vec4 skyColor{0.62f, 0.82f, 0.95f, 1.0f};
    // Handed over by the game's controller when this land becomes the active one: the effect a
    // rising decoration spawns and the camera's close-up pose that pinching moves from. Either may
    // be empty (no effect, no pinch).
    engine::Ref<engine::Object> spawnDecoEffectPrefab;
    engine::Ref<engine::Object> cameraZoomIn;

    bool isInput() const { return m_IsInput; }
    void SetIsInput(bool on);                          // on also resets the pinch offset to 0
    float cameraZoomDistance() const { return m_CameraZoomDistance; }
    bool loopAnimForward() const { return m_LoopAnimForward; }

    // Activates the first decoration of that name and what the story brings with that stage.
    void ShowDeco(const std::string& decoName);
    // The first decoration of that name rises with the spawn effect; what the story brings with
    // that stage pops in beside it (alone, for a stage without a decoration).
    void ShowDecoByAnimation(const std::string& decoName);
    void HideDecoAll();                                // the decorations and everything the story brings
    // The parts of the land the story brings with that stage, in scene order.
    std::vector<engine::Object*> FindArrivals(const std::string& stageName) const;

    // The ground a walker must keep off, as boxes on the ground (x, z in world space), each a
    // little wider than what stands there: every decoration up, the owner and every prop that
    // stands on the ground. Not what lies flat on it (a pond, paving), what hangs in the air
    // (fireflies, clouds) or the walkers themselves.
    struct KeepOut {
        glm::vec2 lo{0.0f}, hi{0.0f};
        bool Contains(glm::vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
    };
    static constexpr float kKeepOutMargin = 0.35f;
    std::vector<KeepOut> KeepOutAreas() const;
    void ShowBird();                                   // activates the bird and starts its flight to the prince
    void HideBird();
    void ShowGround();
    void HideGround();
    engine::Object* FindDeco(const std::string& decoName) const;   // first of that name in gameDecos, or null

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Start() override;
    void Update() override;

private:
    float m_CameraRotDamping = 0.9f;
    float m_CameraRotSpeed = 3.0f;
    glm::vec2 m_CameraRotPrevPoint{0.0f};
    glm::vec2 m_CameraRotVelocity{0.0f};
    float m_CameraZoomDamping = 20.0f;
    float m_CameraZoomDistance = 0.0f;
    bool m_IsInput = false;
    bool m_LoopAnimForward = true;

    void UpdateGroundAnim(float dt);
    void TurnGround(float degrees);
    engine::Routine CoShowDeco(engine::Ref<engine::Object> target, std::vector<engine::Ref<engine::Object>> arrivals);
    std::vector<engine::Object*> AllArrivals() const;
};
