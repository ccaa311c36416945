#pragma once
// The player of the game's music and sound effects. The game's one is made and kept by AppSound,
// the game's door to sound, and lives for the whole run.
// Every clip, music tracks included, sits in one bank of named clips (audioClips, read from
// "Sound/bank" when the manager wakes); callers pass a clip's name, compared without regard to
// case. One source plays the music track, one plays overlapping one-shot effects, and a small pool
// plays looping effects. Two switches, music and effects, come from the player's settings.
//
// The sources are children of the manager's object, made when it wakes unless a scene set them.
// It never saves the switches itself: the caller owns the settings.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class SoundManager : public engine::Component {
    SHARDLANDS_COMPONENT(SoundManager)
public:
    static constexpr int kLoopEffectSources = 3;   // the pool made when the scene sets none

    engine::Ref<engine::AudioSource> bgmAudio;                   // plays the music track
    engine::Ref<engine::AudioSource> oneShotAudio;               // plays one-shot effects, overlapping
    std::vector<engine::Ref<engine::AudioSource>> loopEffectAudios;  // free when not playing
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;  // the sound bank, in bank order
    std::string bankPath = "Sound/bank";                         // where audioClips come from

    bool bgmEnable() const { return m_BgmEnable; }
    bool sfxEnable() const { return m_SfxEnable; }

    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);  // once on oneShotAudio, if effects are on
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);  // once at full volume, if effects are on
    void PlayLoopEffect(const std::string& clipName);   // on the first free loop source, unless one holds it
    void StopLoopEffect(const std::string& clipName);   // the first loop source with that clip: stopped, emptied
    void StopAllEffect();                               // every loop source stopped and emptied, then the one-shots
    void PlayBGM(const std::string& clipName, bool loop);  // sets the track (a new one starts at 0), plays if music is on
    void StopBGM();                                     // stops the music source
    void PlayBGM();                                     // plays the current track from its start, if music is on
    void EnableBgm(bool enable);                        // true plays the track from its start, false stops it
    void EnableSfx(bool enable);                        // false also stops every effect
    std::shared_ptr<engine::AudioClip> GetClip(const std::string& clipName) const;  // first match ignoring case

    void LoadFields(const engine::SceneReader& reader) override;  // "bank", "bgmAudio", "oneShotAudio"

protected:
    void Awake() override;

private:
    bool m_BgmEnable = true;
    bool m_SfxEnable = true;

    engine::AudioSource* MakeSource(const std::string& name);
};
