#include "src/app/AppSound.h"

void AppSound::PlayOneShot(const std::string& clipName, float volume) {
    (void)volume;
    s_Played.push_back(clipName);
}
