#pragma once
// Helpers the graphics share: a local rect of an element as four screen corners (in Canvas2D's
// order bottom-left, bottom-right, top-right, top-left) and a uv rect as its four corners.
#include <array>

#include <glm/glm.hpp>

#include "engine/render/Rect.h"

namespace engine {

class RectTransform;

std::array<glm::vec2, 4> ScreenQuad(const RectTransform& rect, const Rect& local);
std::array<glm::vec2, 4> UvQuad(const Rect& uv);

}  // namespace engine
