#include "src/ui/UISound.h"

#include "engine/core/Log.h"

void UISound::PlayOneShot(const std::string& clipName, float volume) {
    // The sound manager is not in the build yet; the line keeps the call visible in logs.
    engine::Log::Info("UI sound: " + clipName + " at " + std::to_string(volume));
}
