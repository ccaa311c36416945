#pragma once
// One shard of a puzzle picture. After every frame's updates it turns its object to face the
// puzzle camera, keeping only the body's roll (plus its pitch), so the triangle never looks
// distorted while the body turns; only its position moves. When the picture is solved it sparkles
// once, after a delay, by raising its own material's "_Intensity" to 1.6 and back to 1.
//
// Added to every triangle object by Model2DController::SpawnInGame; the triangle object owns it.
// It must not move its object: positions belong to the body and the model controller.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
}

class ModelTriangleController : public engine::Component {
    SHARDLANDS_COMPONENT(ModelTriangleController)
public:
    engine::Ref<engine::Camera> viewCamera;  // the camera that draws the puzzle

    static constexpr float kSparklePeak = 1.6f;         // "_Intensity" at the top of the sparkle
    static constexpr float kSparkleRise = 0.03f;        // seconds from 1 to the peak
    static constexpr float kSparkleFall = 0.09f;        // seconds from the peak back to 1

    void FaceCamera();                                  // the facing rule; LateUpdate runs it every frame
    void ShowSparklingEffect(float delay);              // own material, then the sparkle after `delay` seconds
    const std::shared_ptr<engine::Material>& sparkleMaterial() const { return m_SparkleMaterial; }

protected:
    void LateUpdate() override { FaceCamera(); }

private:
    std::shared_ptr<engine::Material> m_SparkleMaterial;

    engine::Routine CoSparkle(std::shared_ptr<engine::Material> material, float delay);
};
