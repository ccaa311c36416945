/*
 * Looks sounds up by name in one bank and plays them on three kinds of source: music, one-shots
 * and a pool of loops. Awake has to come first, since it fills the bank and makes the sources that
 * are not set yet; the play and stop methods pass over a null source. The effects switch is
 * checked before an effect starts, while the music switch lets the track change and only holds
 * back playing. A loop source's clip doubles as its label, so loops are both started and stopped
 * by clip name.
 */
#include "src/local/SoundManager.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioBank.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/user/BgmPlayer.h"

namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, and bytes above 127 are negative where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool SameName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

}  // namespace

void SoundManager::Awake() {
    if (audioClips.empty()) audioClips = engine::AudioBank::Load(bankPath);
    if (!bgmAudio) bgmAudio = MakeSource("BgmAudio");
    if (!oneShotAudio) oneShotAudio = MakeSource("OneShotAudio");
    if (loopEffectAudios.empty())
        for (int i = 0; i < kLoopEffectSources; ++i) loopEffectAudios.emplace_back(MakeSource("LoopEffectAudio" + std::to_string(i)));
    // The music collection asks for tracks by name; they play here.
    engine::Ref<SoundManager> self(this);
    // The handler outlives this call, so it holds a Ref and asks it for the manager at each
    // request; a null answer drops the request.
    BgmPlayer::SetHandler([self](const std::string& clip, bool loop) {
        if (SoundManager* m = self.get()) m->PlayBGM(clip, loop);
    });
}

engine::AudioSource* SoundManager::MakeSource(const std::string& name) {
    engine::Object* o = engine::Object::Create(name, &gameObject());
    return o->AddComponent<engine::AudioSource>();
}

std::shared_ptr<engine::AudioClip> SoundManager::GetClip(const std::string& clipName) const {
    const std::string wanted = Lower(clipName);
    for (const auto& clip : audioClips)
        if (clip && Lower(clip->name()) == wanted) return clip;
    return nullptr;
}

void SoundManager::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!m_SfxEnable) return;
    auto clip = GetClip(clipName);
    if (!clip) {
        engine::Log::Warning("Sound: no clip named '" + clipName + "' in the bank");
        return;
    }
    if (oneShotAudio) oneShotAudio->PlayOneShot(clip, volumeScale);
}

void SoundManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !m_SfxEnable) return;
    if (oneShotAudio) oneShotAudio->PlayOneShot(clip, 1.0f);
}

void SoundManager::PlayLoopEffect(const std::string& clipName) {
    if (!m_SfxEnable) return;
    // A source that already holds this clip ends the call, so a loop asked for twice does not take
    // up a second source.
    for (const auto& source : loopEffectAudios)
        if (source && source->clip() && SameName(source->clip()->name(), clipName)) return;
    auto clip = GetClip(clipName);
    if (!clip) {
        engine::Log::Warning("Sound: no clip named '" + clipName + "' in the bank");
        return;
    }
    // When no source is free, the loop falls through: nothing starts and nothing is logged.
    for (const auto& source : loopEffectAudios) {
        if (!source || source->isPlaying()) continue;
        source->SetClip(clip);
        source->Play();
        source->SetLoop(true);
        return;
    }
}

void SoundManager::StopLoopEffect(const std::string& clipName) {
    for (const auto& source : loopEffectAudios) {
        if (!source || !source->clip() || !SameName(source->clip()->name(), clipName)) continue;
        source->Stop();
        // Clearing the clip also removes the label; otherwise the next PlayLoopEffect with this
        // name would find a holder and return.
        source->SetClip(nullptr);
        return;
    }
}

void SoundManager::StopAllEffect() {
    for (const auto& source : loopEffectAudios) {
        if (!source) continue;
        source->Stop();
        source->SetClip(nullptr);
    }
    if (oneShotAudio) oneShotAudio->Stop();
}

void SoundManager::PlayBGM(const std::string& clipName, bool loop) {
    if (!bgmAudio) return;
    auto clip = GetClip(clipName);
    if (!clip) engine::Log::Warning("Sound: no music named '" + clipName + "' in the bank");
    // Only a different track replaces the clip; the same one keeps playing where it is.
    if (!bgmAudio->clip() || !SameName(bgmAudio->clip()->name(), clipName)) bgmAudio->SetClip(clip);
    // With music off the track has still been set above, so a later EnableBgm(true) plays the one
    // asked for last.
    if (m_BgmEnable && !bgmAudio->isPlaying()) bgmAudio->Play();
    bgmAudio->SetLoop(loop);
}

void SoundManager::StopBGM() {
    if (bgmAudio) bgmAudio->Stop();
}

void SoundManager::PlayBGM() {
    // With music switched off nothing may sound, whoever asks.
    if (bgmAudio && m_BgmEnable) bgmAudio->Play();
}

void SoundManager::EnableBgm(bool enable) {
    m_BgmEnable = enable;
    if (!bgmAudio) return;
    if (enable) bgmAudio->Play();
    else bgmAudio->Stop();
}

void SoundManager::EnableSfx(bool enable) {
    m_SfxEnable = enable;
    // Switching effects back on restarts no loop, because StopAllEffect has cleared the clips.
    if (!enable) StopAllEffect();
}

void SoundManager::LoadFields(const engine::SceneReader& reader) {
    bankPath = reader.String("bank", bankPath);
    reader.ComponentRef("bgmAudio", bgmAudio);
    reader.ComponentRef("oneShotAudio", oneShotAudio);
}

SHARDLANDS_REGISTER_COMPONENT(SoundManager)
