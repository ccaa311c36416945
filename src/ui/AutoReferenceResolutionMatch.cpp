/*
 * Awake reads the screen size once and passes it through Apply to MatchFor, whose result goes into
 * the scaler on the same object; without a scaler nothing happens.
 */
#include "src/ui/AutoReferenceResolutionMatch.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasScaler.h"

float AutoReferenceResolutionMatch::MatchFor(int screenWidth, int screenHeight) {
    if (screenHeight <= 0) return 0.0f;
    // 1080 x 1920 gives 0.5625, so 1; 1080 x 2400 gives 0.45, so 0. Exactly 0.5 also gives 0.
    return static_cast<float>(screenWidth) / static_cast<float>(screenHeight) > 0.5f ? 1.0f : 0.0f;
}

void AutoReferenceResolutionMatch::Apply(int screenWidth, int screenHeight) {
    if (auto* scaler = gameObject().GetComponent<engine::CanvasScaler>()) scaler->matchWidthOrHeight = MatchFor(screenWidth, screenHeight);
}

void AutoReferenceResolutionMatch::Awake() {
    const engine::Input& input = engine::Engine::Current().input();
    if (input.screenWidth() > 0 && input.screenHeight() > 0) Apply(input.screenWidth(), input.screenHeight());
}

SHARDLANDS_REGISTER_COMPONENT(AutoReferenceResolutionMatch)
