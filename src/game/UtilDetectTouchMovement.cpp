/*
 * Derives pinch and twist from two touches by comparing their present positions with those before
 * the last move. The results live in static members that each call overwrites, so a caller has to
 * run Calculate before reading them.
 */
#include "src/game/UtilDetectTouchMovement.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"

float UtilDetectTouchMovement::turnAngleDelta = 0.0f;
float UtilDetectTouchMovement::turnAngle = 0.0f;
float UtilDetectTouchMovement::pinchDistanceDelta = 0.0f;
float UtilDetectTouchMovement::pinchDistance = 0.0f;

void UtilDetectTouchMovement::Calculate() { Calculate(engine::Engine::Current().input()); }

void UtilDetectTouchMovement::Calculate(const engine::Input& input) {
    // Cleared first, so both early returns report no gesture instead of the previous call's
    // values.
    turnAngleDelta = turnAngle = pinchDistanceDelta = pinchDistance = 0.0f;
    if (input.touchCount() != 2) return;
    const engine::Touch& t1 = input.GetTouch(0);
    const engine::Touch& t2 = input.GetTouch(1);
    // One moving finger is enough: pivoting around a resting one still changes distance and angle.
    if (t1.phase != engine::TouchPhase::Moved && t2.phase != engine::TouchPhase::Moved) return;

    const glm::vec2 prev1 = t1.position - t1.deltaPosition;
    const glm::vec2 prev2 = t2.position - t2.deltaPosition;

    pinchDistance = glm::distance(t1.position, t2.position);
    pinchDistanceDelta = pinchDistance - glm::distance(prev1, prev2);
    // Fingers going from 100 to 110 apart give a delta of 10, which is scaled only if it exceeds
    // the threshold; otherwise the distance is zeroed as well.
    if (std::abs(pinchDistanceDelta) > minPinchDistance) pinchDistanceDelta *= pinchRatio;
    else pinchDistance = pinchDistanceDelta = 0.0f;

    turnAngle = Angle(t1.position, t2.position);
    // Angles wrap at 360, so plain subtraction would not do: going from 350 to 10 would give -340
    // for a turn of 20.
    turnAngleDelta = engine::DeltaAngle(Angle(prev1, prev2), turnAngle);
    if (std::abs(turnAngleDelta) > minTurnAngle) turnAngleDelta *= pinchTurnRatio;
    else turnAngle = turnAngleDelta = 0.0f;  // NaN fails the comparison and lands here too
}

// Direction from p1 to p2, counted from +x over the full circle. The angle between two vectors has
// no sign, so straight up and straight down both measure 90; the cross product turns the downward
// one into 270.
float UtilDetectTouchMovement::Angle(glm::vec2 p1, glm::vec2 p2) {
    const glm::vec2 v = p2 - p1;
    const float a = engine::AngleBetween(glm::vec3(v, 0.0f), glm::vec3(1, 0, 0));
    // The cross product of (v, 0) and +x has a positive z exactly when v points downwards.
    const float crossZ = glm::cross(glm::vec3(v, 0.0f), glm::vec3(1, 0, 0)).z;
    return crossZ > 0.0f ? 360.0f - a : a;
}
