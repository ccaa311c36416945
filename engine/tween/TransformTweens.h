#pragma once
// Tween shortcuts for transforms: move, rotate, scale and punch one transform. Each tween's target
// is the Transform itself and its property the animated value (position, rotation or scale), so
// DOKill(transform) stops them all and a new move replaces a running move but not a running
// scale. Each tween belongs to the transform's object and ends silently when that is destroyed.
// These functions only start tweens; they keep no state of their own.
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;

enum class TransformProperty : int { Position = 1, Rotation = 2, Scale = 3 };

Tween DOMove(Transform& transform, const glm::vec3& end, float duration, TweenManager& manager = TweenManager::Main());       // world position
Tween DOLocalMove(Transform& transform, const glm::vec3& end, float duration, TweenManager& manager = TweenManager::Main());  // local position
Tween DOLocalMoveX(Transform& transform, float endX, float duration, TweenManager& manager = TweenManager::Main());           // local x only
Tween DOLocalMoveY(Transform& transform, float endY, float duration, TweenManager& manager = TweenManager::Main());           // local y only
Tween DOScale(Transform& transform, const glm::vec3& end, float duration, TweenManager& manager = TweenManager::Main());      // local scale
Tween DOScale(Transform& transform, float end, float duration, TweenManager& manager = TweenManager::Main());                // the same in every axis
// World rotation to Euler degrees: the shortest way (a quaternion turn), or with shortest false
// angle by angle from the current angles read back in [0, 360), so 0 -> 360 makes a full turn.
Tween DORotate(Transform& transform, const glm::vec3& endEuler, float duration, bool shortest = true,
               TweenManager& manager = TweenManager::Main());
Tween DOLocalRotate(Transform& transform, const glm::vec3& endEuler, float duration, bool shortest = true,
                    TweenManager& manager = TweenManager::Main());                                                          // the same in local space
Tween DOPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f,
                   TweenManager& manager = TweenManager::Main());                                                           // shakes the local scale
Tween DOPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f,
                      TweenManager& manager = TweenManager::Main());                                                        // shakes the local position
int DOKill(Transform& transform, bool complete = false, TweenManager& manager = TweenManager::Main());                      // every tween of the transform

}  // namespace engine
