#pragma once
// A component that plays clips: one main clip (Play, Pause, UnPause, Stop; volume; loop) and any
// number of overlapping fire-and-forget one-shots (PlayOneShot). Its object owns it.
//
// Playback is timed by the engine's unscaled clock, not by asking the mixer, so isPlaying() and
// time() are the same on a silent device as on a real one: a clip that does not loop stops being
// "playing" once its length has passed. Each sounding voice holds one mixer channel, or for a
// streamed music track the mixer's music stream, handed back when it ends. A main clip whose file
// is still on its way (AudioClip::isPending) counts as playing, held at its start, and sounds from
// its start once the file has come; a one-shot of such a clip is left out. Disabling or destroying the source stops everything it plays. Its state must not
// be changed from SDL_mixer callbacks; main thread only.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
    SHARDLANDS_COMPONENT(AudioSource)
public:
    bool playOnAwake = false;            // Play() when the object first wakes (set in scene files)

    AudioSource() = default;
    AudioSource(const AudioSource& other);  // copies the settings, not what is playing
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);  // stops the main clip; the next Play starts at 0
    float volume() const { return m_Volume; }
    void SetVolume(float volume);        // clamped to [0, 1]; applies to what is sounding
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop);             // may change while playing; the clip then loops or ends

    void Play();                         // the main clip from its start (restarts it when playing)
    void Stop();                         // the main clip and every one-shot; time() back to 0
    void Pause();                        // holds the main clip and the one-shots where they are
    void UnPause();                      // resumes what Pause held
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);  // overlaps

    bool isPlaying() const;              // the main clip is sounding (not paused, not ended)
    bool isPaused() const { return m_Paused; }
    double time() const;                 // seconds into the main clip (0 when stopped)
    int playingOneShots() const;         // one-shots still sounding

    void LoadFields(const SceneReader& reader) override;  // "clip" (resource path), "volume", "loop", "playOnAwake"

protected:
    void Awake() override;
    void Update() override;              // hands back the channels of voices that have ended
    void OnDisable() override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        int channel = -1;
        int music = 0;                   // the music stream's token for a streamed clip (AudioDevice)
        uint32_t generation = 0;         // the device generation the channel belongs to
        double startedAt = 0.0;          // clock time at which the voice was at its position 0
        double length = 0.0;
        float volumeScale = 1.0f;
        bool mixerLoops = false;         // the mixer repeats it (else it plays once in the mixer)
        bool waiting = false;            // the main clip's file is on its way: held at its start
    };

    std::shared_ptr<AudioClip> m_Clip;
    float m_Volume = 1.0f;
    bool m_Loop = false;
    bool m_Paused = false;
    double m_PausedAt = 0.0;
    std::unique_ptr<Voice> m_Main;
    std::vector<Voice> m_OneShots;

    static double Now();                 // the engine's unscaled clock
    double Elapsed(const Voice& v) const;
    bool Ended(const Voice& v, bool loops) const;
    bool StartVoice(Voice& v, bool loops, bool mayWait);  // mayWait: a clip still coming is waited for
    void EndVoice(Voice& v);
    void ApplyVolume(const Voice& v) const;
    bool Sounds(const Voice& v) const;   // holds a channel or the music stream of the current mixer
    bool Mix(Voice& v, bool loops);      // (re)starts its samples from the start; false when that fails
    void Hold(const Voice& v, bool paused) const;
    void Refresh();
};

}  // namespace engine
