#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannelCount = 16;

}  // namespace

AudioDevice& AudioDevice::Main() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() {
    // At exit SDL may already be shut down by the shell; only close a mixer that still has its device.
    if (m_State == State::Mixing && SDL_WasInit(SDL_INIT_AUDIO)) Close();
}

bool AudioDevice::EnsureOpen() {
    // Silent is not retried here, so a failed opening warns once rather than at every call.
    if (m_State == State::Closed) Open();
    return m_State == State::Mixing;
}

bool AudioDevice::Open(const std::string& driver) {
    Close();
    std::string problem;
    // An explicit driver wins over SDL_AUDIODRIVER in the environment.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool subsystemUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!subsystemUp && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
    } else {
        m_OwnsAudioSubsystem = !subsystemUp;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
            problem = Mix_GetError();
        } else {
            Uint16 format = 0;
            int channels = 0;
            if (Mix_QuerySpec(&m_Frequency, &format, &channels) == 0 || m_Frequency <= 0 || channels <= 0) {
                problem = "the mixer opened without a usable format";
                Mix_CloseAudio();
            } else {
                m_BytesPerFrame = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
            }
        }
    }
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);

    if (!problem.empty()) {
        if (m_OwnsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_OwnsAudioSubsystem = false;
        m_Frequency = m_BytesPerFrame = 0;
        m_State = State::Silent;
        Log::Warning("Audio: no sound device opened (" + problem + "); the game runs silent.");
        return false;
    }
    Mix_AllocateChannels(kFirstChannelCount);
    m_ChannelBusy.assign(kFirstChannelCount, false);
    m_State = State::Mixing;
    Mix_MasterVolume(m_Muted ? 0 : MIX_MAX_VOLUME);
    Log::Info(std::string("Audio: mixing at ") + std::to_string(m_Frequency) + " Hz through " +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "an unknown driver"));
    return true;
}

// The master volume leaves every channel's own volume and pause as it is, so the sound comes back
// exactly as it was.
void AudioDevice::SetMuted(bool muted) {
    m_Muted = muted;
    if (m_State != State::Mixing) return;
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    // The master volume is the channels' only: the music stream is muted on its own.
    Mix_VolumeMusic(muted ? 0 : m_MusicVolume);
}

void AudioDevice::OpenSilent() {
    Close();
    m_State = State::Silent;
}

void AudioDevice::Close() {
    if (m_State == State::Closed) return;
    if (m_State == State::Mixing) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        if (m_OwnsAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_OwnsAudioSubsystem = false;
    m_ChannelBusy.clear();
    m_MusicOwner = 0;
    m_Frequency = m_BytesPerFrame = 0;
    m_State = State::Closed;
    ++m_Generation;
}

int AudioDevice::AcquireChannel() {
    if (m_State != State::Mixing) return -1;
    for (size_t i = 0; i < m_ChannelBusy.size(); ++i) {
        if (!m_ChannelBusy[i]) {
            m_ChannelBusy[i] = true;
            return int(i);
        }
    }
    // Every channel is taken: double the mixer's channels (playing channels keep playing).
    const int first = int(m_ChannelBusy.size());
    const int count = first * 2;
    // With 16 busy channels this asks for 32 and hands out channel 16; if the mixer grants fewer,
    // the flags stay as they were.
    if (Mix_AllocateChannels(count) < count) return -1;
    m_ChannelBusy.resize(size_t(count), false);
    m_ChannelBusy[size_t(first)] = true;
    return first;
}

// The number does not say which generation it came from, so its holder must compare generation()
// first: after a reopening the same number may belong to another voice. The volume goes back to
// full so that the next voice does not inherit the last one's.
void AudioDevice::ReleaseChannel(int channel) {
    if (m_State != State::Mixing || channel < 0 || size_t(channel) >= m_ChannelBusy.size()) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    m_ChannelBusy[size_t(channel)] = false;
}

int AudioDevice::channelsInUse() const {
    int n = 0;
    for (bool busy : m_ChannelBusy) n += busy ? 1 : 0;
    return n;
}

int AudioDevice::AcquireMusic() {
    if (m_State != State::Mixing) return -1;
    if (m_MusicOwner != 0) Mix_HaltMusic();
    m_MusicOwner = ++m_LastMusicToken;
    m_MusicVolume = MIX_MAX_VOLUME;
    Mix_VolumeMusic(m_Muted ? 0 : m_MusicVolume);
    return m_MusicOwner;
}

void AudioDevice::SetMusicVolume(int token, int volume) {
    if (!OwnsMusic(token)) return;
    m_MusicVolume = volume;
    Mix_VolumeMusic(m_Muted ? 0 : m_MusicVolume);
}

void AudioDevice::ReleaseMusic(int token) {
    if (!OwnsMusic(token)) return;
    Mix_HaltMusic();
    m_MusicVolume = MIX_MAX_VOLUME;
    Mix_VolumeMusic(m_Muted ? 0 : m_MusicVolume);
    m_MusicOwner = 0;
}

}  // namespace engine
