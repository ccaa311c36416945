#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/SdlAudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"

namespace engine {

// The copy takes the settings and the clip but no voices, so the two sources do not end up
// releasing the same channel.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), playOnAwake(other.playOnAwake), m_Clip(other.m_Clip), m_Volume(other.m_Volume),
      m_Loop(other.m_Loop) {}

AudioSource::~AudioSource() { Stop(); }

// Unscaled time keeps the voices in step with the mixer, which knows nothing of timeScale. With no
// current engine it gives 0, so Stop can run from a late destructor.
double AudioSource::Now() { return Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0; }

// A voice started at 10 and paused at 12 reports 2 for as long as the pause lasts.
double AudioSource::Elapsed(const Voice& v) const { return (m_Paused ? m_PausedAt : Now()) - v.startedAt; }

bool AudioSource::Ended(const Voice& v, bool loops) const { return !v.waiting && !loops && Elapsed(v) >= v.length; }

// A new clip cuts off the main voice and is not started here. One-shots hold their own clip and
// play on.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_Clip) return;
    if (m_Main) EndVoice(*m_Main);
    m_Main.reset();
    m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_Main) ApplyVolume(*m_Main);
    for (const Voice& v : m_OneShots) ApplyVolume(v);
}

void AudioSource::SetLoop(bool loop) {
    Refresh();  // a clip that has already ended must not come back because it now loops
    if (loop == m_Loop) return;
    m_Loop = loop;
    if (!m_Main) return;
    Voice& v = *m_Main;
    if (loop) {
        // Started this very frame: restart it looping in the mixer, seamlessly. Otherwise the mixer
        // plays it to its end once and Refresh starts it again looping.
        if (!v.mixerLoops && Elapsed(v) <= 0.0 && Sounds(v) && Mix(v, true)) {
            if (m_Paused) Hold(v, true);
            v.mixerLoops = true;
        }
        return;
    }
    // Looping stops: the current round plays to its end. The mixer keeps repeating until Refresh
    // halts the channel at that end.
    if (v.length > 0.0) {
        const double position = std::fmod(std::max(0.0, Elapsed(v)), v.length);
        v.startedAt = (m_Paused ? m_PausedAt : Now()) - position;
    }
}

void AudioSource::Play() {
    Refresh();
    if (m_Paused) UnPause();
    if (m_Main) EndVoice(*m_Main);
    m_Main.reset();
    if (!m_Clip) return;
    auto v = std::make_unique<Voice>();
    v->clip = m_Clip;
    if (StartVoice(*v, m_Loop, true)) m_Main = std::move(v);
}

void AudioSource::Stop() {
    if (m_Main) EndVoice(*m_Main);
    m_Main.reset();
    for (Voice& v : m_OneShots) EndVoice(v);
    m_OneShots.clear();
    m_Paused = false;
}

void AudioSource::Pause() {
    Refresh();
    if (m_Paused) return;
    m_Paused = true;
    m_PausedAt = Now();
    if (m_Main) Hold(*m_Main, true);
    for (const Voice& v : m_OneShots) Hold(v, true);
}

void AudioSource::UnPause() {
    if (!m_Paused) return;
    const double held = Now() - m_PausedAt;
    m_Paused = false;
    auto resume = [&](Voice& v) {
        v.startedAt += held;
        Hold(v, false);
    };
    if (m_Main) resume(*m_Main);
    for (Voice& v : m_OneShots) resume(v);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    Refresh();
    if (!clip) return;
    Voice v;
    v.clip = clip;
    v.volumeScale = std::max(0.0f, volumeScale);
    if (!StartVoice(v, false, false)) return;
    if (m_Paused) {
        // A paused source holds its new one-shot too, at its start, until UnPause.
        v.startedAt = m_PausedAt;
        Hold(v, true);
    }
    m_OneShots.push_back(std::move(v));
}

bool AudioSource::isPlaying() const { return m_Main && !m_Paused && !Ended(*m_Main, m_Loop); }

double AudioSource::time() const {
    if (!m_Main || Ended(*m_Main, m_Loop)) return 0.0;
    const double elapsed = std::max(0.0, Elapsed(*m_Main));
    // Keeps fmod from dividing by a zero length.
    if (m_Main->length <= 0.0) return 0.0;
    return m_Loop ? std::fmod(elapsed, m_Main->length) : elapsed;
}

// Ended voices stay in the list until the next Refresh, so the size of the list would count too
// many. Paused one-shots are counted.
int AudioSource::playingOneShots() const {
    return int(std::count_if(m_OneShots.begin(), m_OneShots.end(), [this](const Voice& v) { return !Ended(v, false); }));
}

bool AudioSource::StartVoice(Voice& v, bool loops, bool mayWait) {
    if (!v.clip) return false;
    v.waiting = false;
    if (!v.clip->Decode()) {
        if (!mayWait || !v.clip->isPending()) return false;
        v.waiting = true;
        v.length = 0.0;
        v.startedAt = Now();
        v.mixerLoops = loops;
        return true;
    }
    AudioDevice& device = AudioDevice::Main();
    v.length = v.clip->length();
    v.startedAt = Now();
    v.generation = device.generation();
    v.mixerLoops = loops;
    if (v.clip->streams()) {
        if (!v.clip->stream()) return true;  // silent: timed only
        v.music = device.AcquireMusic();
    } else {
        // Zero-length silence has no samples to mix; it is still timed, as on a silent device.
        if (!v.clip->decoded()) return true;
        v.channel = device.AcquireChannel();
    }
    if (!Sounds(v)) return true;
    ApplyVolume(v);
    if (!Mix(v, loops)) {
        Log::Warning("Audio: '" + v.clip->name() + "' could not start: " + Mix_GetError());
        EndVoice(v);
    }
    return true;
}

bool AudioSource::Sounds(const Voice& v) const {
    AudioDevice& device = AudioDevice::Main();
    if (v.generation != device.generation()) return false;
    return v.music > 0 ? device.OwnsMusic(v.music) : v.channel >= 0;
}

bool AudioSource::Mix(Voice& v, bool loops) {
    if (!Sounds(v)) return false;
    if (v.music > 0) {
        Mix_Music* music = AsMusic(v.clip->stream());
        return music && Mix_PlayMusic(music, loops ? -1 : 0) == 0;
    }
    Mix_Chunk* chunk = AsChunk(v.clip->decoded());
    return chunk && Mix_PlayChannel(v.channel, chunk, loops ? -1 : 0) >= 0;
}

void AudioSource::Hold(const Voice& v, bool paused) const {
    if (!Sounds(v)) return;
    if (v.music > 0) {
        if (paused) Mix_PauseMusic();
        else Mix_ResumeMusic();
    } else if (paused) {
        Mix_Pause(v.channel);
    } else {
        Mix_Resume(v.channel);
    }
}

void AudioSource::EndVoice(Voice& v) {
    AudioDevice& device = AudioDevice::Main();
    if (v.generation == device.generation()) {
        if (v.channel >= 0) device.ReleaseChannel(v.channel);
        if (v.music > 0) device.ReleaseMusic(v.music);
    }
    v.channel = -1;
    v.music = 0;
}

void AudioSource::ApplyVolume(const Voice& v) const {
    if (!Sounds(v)) return;
    const float level = std::clamp(m_Volume * v.volumeScale, 0.0f, 1.0f);
    const int volume = int(std::lround(level * MIX_MAX_VOLUME));
    if (v.music > 0) AudioDevice::Main().SetMusicVolume(v.music, volume);
    else Mix_Volume(v.channel, volume);
}

void AudioSource::Refresh() {
    if (m_Main && !m_Paused && m_Main->waiting) {
        Voice& v = *m_Main;
        if (v.clip->Decode()) {
            if (!StartVoice(v, m_Loop, false)) m_Main.reset();  // it has come: from its start
        } else if (v.clip->isPending()) {
            v.startedAt = Now();                                // still at its start
        } else {
            m_Main.reset();                                     // it will not come
        }
    } else if (m_Main && !m_Paused) {
        Voice& v = *m_Main;
        if (Ended(v, m_Loop)) {
            EndVoice(v);
            m_Main.reset();
        } else if (m_Loop && !v.mixerLoops && Elapsed(v) >= v.length) {
            // Looping was switched on while it played once: it has now come round, so the mixer
            // repeats it from here on.
            Mix(v, true);
            v.mixerLoops = true;
        }
    }
    std::erase_if(m_OneShots, [this](Voice& v) {
        if (!Ended(v, false)) return false;
        EndVoice(v);
        return true;
    });
}

void AudioSource::Awake() {
    if (playOnAwake && m_Clip) Play();
}

void AudioSource::Update() { Refresh(); }

// Stops and does not pause: the voices are dropped and their positions lost.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::LoadFields(const SceneReader& r) {
    if (r.Has("clip")) {
        const std::string path = r.String("clip");
        m_Clip = path.empty() ? nullptr : AudioClip::Load(path);  // a missing clip is logged, not fatal
    }
    SetVolume(r.Float("volume", m_Volume));
    m_Loop = r.Bool("loop", m_Loop);
    playOnAwake = r.Bool("playOnAwake", playOnAwake);
}

SHARDLANDS_REGISTER_COMPONENT(AudioSource)

}  // namespace engine
