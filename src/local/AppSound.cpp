#include "src/local/AppSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "src/local/SoundManager.h"

AppSound& AppSound::Shared() {
    static AppSound sound;
    return sound;
}

void AppSound::PlayOneShot(const std::string& clipName, float volume) {
    s_Played.push_back(clipName);
    if (s_Played.size() > kPlayedKept) s_Played.erase(s_Played.begin());
    SoundManager::Instance()->PlayOneShot(clipName, volume);
}

void AppSound::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    s_Played.push_back(clip->name());
    SoundManager::Instance()->PlayOneShot(clip);
}

void AppSound::PlayBGM(const std::string& clipName) { SoundManager::Instance()->PlayBGM(clipName, true); }

std::string AppSound::playingBGM() const {
    if (!SoundManager::HasInstance()) return "";
    engine::AudioSource* source = SoundManager::Instance()->bgmAudio.get();
    return source && source->clip() ? source->clip()->name() : "";
}

void AppSound::EnableBgm(bool enable) { SoundManager::Instance()->EnableBgm(enable); }

void AppSound::EnableSfx(bool enable) { SoundManager::Instance()->EnableSfx(enable); }
