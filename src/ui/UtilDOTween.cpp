/*
 * The pointer overload drops null, then shares the reference overload's single call into
 * UITweenAnimation.
 */
#include "src/ui/UtilDOTween.h"

#include "engine/ui/UITweenAnimation.h"

void UtilDOTween::PlayForward(engine::Object& element) { engine::UITweenAnimation::PlayForwardAll(element); }

void UtilDOTween::PlayForward(engine::Object* element) {
    if (element) PlayForward(*element);
}
