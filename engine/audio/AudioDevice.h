#pragma once
// The one audio output of the game: SDL2_mixer opened once, on first use, with the default driver
// (or the driver SDL_AUDIODRIVER names). When no device opens, one warning is logged and the game
// runs silent: clips and sources keep all their state and timing, only no samples are mixed.
//
// The device hands out mixer channels to AudioSource voices; a channel belongs to one voice until
// that voice releases it. Besides its channels the mixer has one music stream, which plays a
// streamed track (AudioClip::streams()); it too is handed out, to one voice at a time: a voice
// that asks for it while another holds it takes it over, and the other voice goes on timed only. Closing (tests, shutdown) halts every channel and starts a new
// generation, so voices and decoded clips of the old one never touch the new mixer. Main thread
// only; it must not be used from SDL_mixer callbacks.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioDevice {
public:
    static AudioDevice& Main();

    bool EnsureOpen();                         // opens on first call; true when samples are mixed
    bool Open(const std::string& driver = ""); // closes, then opens with that driver ("" = default)
    void OpenSilent();                         // closes, then runs silent on purpose (no warning)
    void Close();                              // halts every channel and shuts the mixer down
    void SetMuted(bool muted);                 // every channel silent meanwhile (the game in the background)
    bool muted() const { return m_Muted; }

    bool isOpen() const { return m_State != State::Closed; }    // opened, audible or silent
    bool isSilent() const { return m_State != State::Mixing; }  // no samples reach a device
    uint32_t generation() const { return m_Generation; }        // changes whenever the mixer changes

    // The mixer's output format; meaningful only while not silent.
    int frequency() const { return m_Frequency; }
    int bytesPerFrame() const { return m_BytesPerFrame; }      // bytes of one sample on every channel

    int AcquireChannel();                      // a free mixer channel; -1 when silent
    void ReleaseChannel(int channel);          // halts it and gives it back
    int channelsInUse() const;

    int AcquireMusic();                        // the music stream, taken over: a token > 0; -1 when silent
    bool OwnsMusic(int token) const { return token > 0 && token == m_MusicOwner && m_State == State::Mixing; }
    void ReleaseMusic(int token);              // halts the stream if that token still holds it
    bool musicInUse() const { return m_MusicOwner != 0; }
    void SetMusicVolume(int token, int volume);   // 0..128 for the stream that token holds (muting still wins)
    int musicVolume() const { return m_Muted ? 0 : m_MusicVolume; }  // what the stream is mixed at

private:
    enum class State { Closed, Mixing, Silent };
    State m_State = State::Closed;
    uint32_t m_Generation = 1;
    bool m_Muted = false;
    bool m_OwnsAudioSubsystem = false;
    int m_Frequency = 0;
    int m_BytesPerFrame = 0;
    std::vector<bool> m_ChannelBusy;
    int m_MusicOwner = 0;                      // the token that holds the music stream; 0 = free
    int m_LastMusicToken = 0;
    int m_MusicVolume = 128;                   // what the stream's voice asked for (MIX_MAX_VOLUME)

    ~AudioDevice();
};

}  // namespace engine
