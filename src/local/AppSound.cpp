#include "src/local/AppSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "src/local/SoundManager.h"

AppSound& AppSound::Shared() {
    static AppSound sound;
    return sound;
}

SoundManager& AppSound::Manager() {
    if (SoundManager* m = m_Manager.get()) return *m;
    engine::Object* o = engine::Object::Create("SoundManager");
    SoundManager* made = o->AddComponent<SoundManager>();
    engine::Engine::Current().scenes().MarkSurvivor(*o);   // it plays across every scene change
    engine::Log::Info("sound: the sound manager was made");
    m_Manager = engine::Ref<SoundManager>(made);
    return *made;
}

void AppSound::PlayOneShot(const std::string& clipName, float volume) {
    s_Played.push_back(clipName);
    if (s_Played.size() > kPlayedKept) s_Played.erase(s_Played.begin());
    Manager().PlayOneShot(clipName, volume);
}

void AppSound::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    s_Played.push_back(clip->name());
    Manager().PlayOneShot(clip);
}

void AppSound::PlayBGM(const std::string& clipName) { Manager().PlayBGM(clipName, true); }

std::string AppSound::playingBGM() const {
    const SoundManager* m = manager();
    if (!m) return "";
    engine::AudioSource* source = m->bgmAudio.get();
    return source && source->clip() ? source->clip()->name() : "";
}

void AppSound::EnableBgm(bool enable) { Manager().EnableBgm(enable); }

void AppSound::EnableSfx(bool enable) { Manager().EnableSfx(enable); }
