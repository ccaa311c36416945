#pragma once
// The controller of one land scene (a small diorama behind the lobby). It knows the land's
// decoration objects (each named after the resource of the stage that unlocks it), its prince,
// its scene-change bird and its ground; it shows the decorations of solved stages at once, lets
// one new decoration rise with an effect, and shows or hides the bird. While the lobby is up the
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

    void ShowDeco(const std::string& decoName);        // activates the first decoration of that name
    void ShowDecoByAnimation(const std::string& decoName);  // the first of that name rises with the spawn effect
    void HideDecoAll();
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
    engine::Routine CoShowDeco(engine::Ref<engine::Object> target);
};
