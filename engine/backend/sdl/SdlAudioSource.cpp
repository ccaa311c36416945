/*
 * Plays one main clip and any number of overlapping one-shots on mixer channels, while judging
 * their progress by its own clock. Each voice stores a start time and a length, and whether it has
 * ended is worked out from these without asking the mixer, so a voice that got no channel still
 * runs its course in silence. Refresh retires ended voices; it runs on Update and at the start of
 * the calls that depend on what is still playing. Pausing freezes the clock for the main voice and
 * the one-shots alike.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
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

// A looping voice never ends. A zero-length one that does not loop has ended as soon as it starts,
// since 0 >= 0.
bool AudioSource::Ended(const Voice& v, bool loops) const { return !loops && Elapsed(v) >= v.length; }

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
        if (!v.mixerLoops && Elapsed(v) <= 0.0 && v.channel >= 0) {
            if (Mix_Chunk* chunk = v.clip->chunk()) {
                Mix_PlayChannel(v.channel, chunk, -1);
                // Playing on a channel starts it running again, so a paused source must pause it
                // anew.
                if (m_Paused) Mix_Pause(v.channel);
                v.mixerLoops = true;
            }
        }
        return;
    }
    // Looping stops: the current round plays to its end. The mixer keeps repeating until Refresh
    // halts the channel at that end.
    if (v.length > 0.0) {
        // With a 3 s clip and 7.5 s elapsed the position is 1.5, so the start moves to 1.5 s ago
        // and Ended turns true after another 1.5 s.
        const double position = std::fmod(std::max(0.0, Elapsed(v)), v.length);
        v.startedAt = (m_Paused ? m_PausedAt : Now()) - position;
    }
}

void AudioSource::Play() {
    Refresh();
    // This also releases one-shots held by the pause, not just the main voice.
    if (m_Paused) UnPause();
    if (m_Main) EndVoice(*m_Main);
    m_Main.reset();
    if (!m_Clip) return;
    auto v = std::make_unique<Voice>();
    v->clip = m_Clip;
    if (StartVoice(*v, m_Loop)) m_Main = std::move(v);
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
    // A second Pause must not move m_PausedAt, or the time already spent paused would count as
    // played.
    if (m_Paused) return;
    m_Paused = true;
    m_PausedAt = Now();
    // A stored channel number is used only under the device generation it was acquired in.
    const uint32_t generation = AudioDevice::Main().generation();
    if (m_Main && m_Main->channel >= 0 && m_Main->generation == generation) Mix_Pause(m_Main->channel);
    for (const Voice& v : m_OneShots)
        if (v.channel >= 0 && v.generation == generation) Mix_Pause(v.channel);
}

void AudioSource::UnPause() {
    if (!m_Paused) return;
    const double held = Now() - m_PausedAt;
    m_Paused = false;
    const uint32_t generation = AudioDevice::Main().generation();
    auto resume = [&](Voice& v) {
        // Started at 10, paused at 12, resumed at 20: held is 8, the start becomes 18 and the
        // elapsed time is still 2. Silent voices need this shift too.
        v.startedAt += held;
        if (v.channel >= 0 && v.generation == generation) Mix_Resume(v.channel);
    };
    if (m_Main) resume(*m_Main);
    for (Voice& v : m_OneShots) resume(v);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    Refresh();
    if (!clip) return;
    Voice v;
    v.clip = clip;
    // There is no upper limit here because ApplyVolume clamps the product: a scale of 2 at volume
    // 0.3 gives 0.6.
    v.volumeScale = std::max(0.0f, volumeScale);
    if (!StartVoice(v, false)) return;
    if (m_Paused) {
        // A paused source holds its new one-shot too, at its start, until UnPause.
        v.startedAt = m_PausedAt;
        if (v.channel >= 0) Mix_Pause(v.channel);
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

// False means there is no clip or it did not decode. True means the voice is being timed, not that
// it can be heard.
bool AudioSource::StartVoice(Voice& v, bool loops) {
    if (!v.clip || !v.clip->Decode()) return false;
    AudioDevice& device = AudioDevice::Main();
    v.length = v.clip->length();
    v.startedAt = Now();
    v.generation = device.generation();
    v.mixerLoops = loops;
    v.channel = device.AcquireChannel();
    if (v.channel < 0) return true;  // silent: timed only
    Mix_Chunk* chunk = v.clip->chunk();
    if (!chunk) {
        // Zero-length silence has no samples to mix; it is still timed.
        device.ReleaseChannel(v.channel);
        v.channel = -1;
        return true;
    }
    // A mixer channel keeps its last volume, so it is set before the first sample plays. This
    // relies on channel and generation being filled in already.
    ApplyVolume(v);
    if (Mix_PlayChannel(v.channel, chunk, loops ? -1 : 0) < 0) {
        Log::Warning("Audio: '" + v.clip->name() + "' could not start: " + Mix_GetError());
        device.ReleaseChannel(v.channel);
        // Clearing the number keeps EndVoice from releasing the channel a second time.
        v.channel = -1;
    }
    return true;
}

void AudioSource::EndVoice(Voice& v) {
    AudioDevice& device = AudioDevice::Main();
    if (v.channel >= 0 && v.generation == device.generation()) device.ReleaseChannel(v.channel);
    v.channel = -1;
}

void AudioSource::ApplyVolume(const Voice& v) const {
    if (v.channel < 0 || v.generation != AudioDevice::Main().generation()) return;
    // Volume 0.5 with scale 0.5 gives 0.25, which is 32 on the mixer's scale of 128.
    const float level = std::clamp(m_Volume * v.volumeScale, 0.0f, 1.0f);
    Mix_Volume(v.channel, int(std::lround(level * MIX_MAX_VOLUME)));
}

void AudioSource::Refresh() {
    if (m_Main && !m_Paused) {
        Voice& v = *m_Main;
        if (Ended(v, m_Loop)) {
            EndVoice(v);
            m_Main.reset();
        } else if (m_Loop && !v.mixerLoops && Elapsed(v) >= v.length) {
            // Looping was switched on while it played once: it has now come round, so the mixer
            // repeats it from here on.
            if (v.channel >= 0 && v.generation == AudioDevice::Main().generation())
                if (Mix_Chunk* chunk = v.clip->chunk()) Mix_PlayChannel(v.channel, chunk, -1);
            // Set even without a channel, so this branch runs once. The start time stays, as
            // time() wraps it by the length.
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
