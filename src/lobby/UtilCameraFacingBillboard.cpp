/*
 * Aims the object along the camera's own forward and up axes, not at the camera's position, so it
 * stays parallel to the view.
 */
#include "src/lobby/UtilCameraFacingBillboard.h"

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(UtilCameraFacingBillboard)

void UtilCameraFacingBillboard::Face() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const glm::quat r = cam->transform().rotation();
    transform().LookAt(transform().position() + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
}
