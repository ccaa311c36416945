#include "src/game/PuzzleAngles.h"

#include <cmath>

#include "engine/core/MathUtil.h"

bool PuzzleAngles::AnglePasses(float a) {
    return std::abs(a) <= CompletionTolerance || (a >= 360.0f - CompletionTolerance && a <= 360.0f + CompletionTolerance);
}

bool PuzzleAngles::IsSolved(glm::vec3 e) { return AnglePasses(e.x) && AnglePasses(e.y); }

float PuzzleAngles::Signed(float degrees) { return engine::DeltaAngle(0.0f, degrees); }
