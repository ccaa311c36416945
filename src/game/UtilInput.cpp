/*
 * Asks the running engine's input for its pointer position on each call.
 */
#include "src/game/UtilInput.h"

#include "engine/core/Engine.h"

glm::vec2 UtilInput::GetNormalizedMousePosition() { return engine::Engine::Current().input().pointerPosition(); }
