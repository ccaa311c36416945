#pragma once
// The root of one puzzle picture. It prepares the pieces when a stage starts (random depth, the
// picture's own turn and the random half turn), fades them with one shared material while the play
// screen fades out, lets them sparkle from the bottom of the picture to the top once it is solved,
// and can merge them into one stencil-masked mesh for a card.
//
// The play screen owns the model object (and so this component and every piece under it); the
// pieces' ModelTriangleControllers are listed here but owned by their objects. It must not turn
// the body after preparation: turning belongs to UtilArcBall and the play screen.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

class ModelTriangleController;

class Model2DController : public engine::Component {
    SHARDLANDS_COMPONENT(Model2DController)
public:
    float frontToBackSpace = 0.5f;  // half-width of each piece's random depth offset (world units)
    float angleX = 0.0f;            // the picture's own turn (degrees), added at preparation
    float angleY = 0.0f;
    float angleZ = 0.0f;

    // Prepares the pieces and turns the body; isRandom adds the random half turn. Draws come from `random`.
    void SpawnInGame(engine::Camera* viewCamera, bool isRandom);
    void SpawnInGame(engine::Camera* viewCamera, bool isRandom, engine::Random& random);
    void InitAlpha();                 // gives every piece one shared fade material
    void SetAlpha(float alpha);       // the shared fade material's alpha; nothing before InitAlpha
    void ShowSparklingEffect();       // flattens the pieces and sparkles them bottom to top over 0.7 s
    void SpawnInUI();                 // merges the pieces into one mesh with a stencil material (mask 10)

    // Orders pieces by world height: lower first (-1), higher last (1), equal 0.
    static int Compare(const ModelTriangleController& a, const ModelTriangleController& b);
    // The half turn chosen by a draw r in 0..3999: <= 1000 none, <= 2000 about X, <= 3000 about Y, else about Z.
    static glm::vec3 FlipForDraw(int r);
    // The sparkle delay of piece `index` (from 0, sorted bottom to top) among `count` pieces, in seconds.
    static float SparkleDelay(int index, int count);

    const std::vector<engine::Ref<ModelTriangleController>>& triangleControllers() const { return m_TriangleControllers; }
    const std::shared_ptr<engine::Material>& sharedMaterial() const { return m_SharedMaterial; }

private:
    std::vector<engine::Ref<ModelTriangleController>> m_TriangleControllers;
    std::shared_ptr<engine::Material> m_SharedMaterial;
};
