#include "src/app/AppSound.h"

#include "src/local/SoundManager.h"

void AppSound::PlayOneShot(const std::string& clipName, float volume) {
    s_Played.push_back(clipName);
    SoundManager::Instance()->PlayOneShot(clipName, volume);
}
