#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/backend/sdl/SdlAudioTypes.h"
#include "engine/core/Log.h"
#include "engine/res/LaterFiles.h"
#include "engine/res/Resources.h"

namespace engine {
namespace {

std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

std::string LastPart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string resourcePath, std::string file, AudioClipKind kind)
    : m_Name(std::move(name)), m_ResourcePath(std::move(resourcePath)), m_File(std::move(file)), m_Kind(kind) {}

AudioClip::~AudioClip() { Forget(); }

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath, std::string name, AudioClipKind kind) {
    if (name.empty()) name = LastPart(resourcePath);
    // One clip per path and name (a bank may give a file a name of its own) and file.
    const std::string key = std::string(resourcePath) + '\n' + name;
    auto file = Resources::Main().Find(resourcePath, {".ogg", ".wav"});
    if (!file) {
        Log::Error("Audio clip '" + std::string(resourcePath) + "': no .ogg or .wav file in the resources");
        return nullptr;
    }
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        // A clip is reused only while someone holds it and the resources still lead to the same
        // file; otherwise a new one takes over the cache entry.
        if (auto held = it->second.lock(); held && held->m_File == file->string()) return held;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), std::string(resourcePath), file->string(), kind));
    cache[key] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateSilence(std::string name, double seconds, AudioClipKind kind) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), "", "", kind));
    // Written so that a negative length and NaN both become 0.
    clip->m_SilenceSeconds = seconds > 0.0 ? seconds : 0.0;
    return clip;
}

bool AudioClip::isDecoded() const {
    return (m_Decoded || m_Stream) && m_Generation == AudioDevice::Main().generation();
}

bool AudioClip::streams() const { return m_Kind == AudioClipKind::Music && !m_File.empty(); }

bool AudioClip::Decode() {
    AudioDevice& device = AudioDevice::Main();
    device.EnsureOpen();
    if (m_Generation != device.generation()) {
        Forget();
        m_Generation = device.generation();
    }
    if (!m_Tried) {
        if (!m_File.empty()) {
            // A file that comes later (the browser build's music) is asked for; until it has come
            // the clip is not playable, and not broken either.
            switch (LaterFiles::Main().Request(m_File)) {
                case LaterFiles::State::Here: break;
                case LaterFiles::State::Coming: m_Pending = true; return false;
                case LaterFiles::State::Failed:
                    m_Pending = false;
                    Log::Error("Audio clip '" + m_Name + "' (" + m_File + "): the file did not come: " +
                               LaterFiles::Main().LastError(m_File));
                    return false;
            }
        }
        m_Pending = false;
        m_Tried = true;
        if (m_File.empty()) DecodeSilence();
        else if (streams() && !device.isSilent()) OpenStream();
        else DecodeFile();
    }
    return !m_Broken;
}

bool AudioClip::isBroken() { return !Decode() && !m_Pending; }


double AudioClip::length() { return Decode() ? m_Length : 0.0; }

DecodedAudio* AudioClip::decoded() { return Decode() ? m_Decoded : nullptr; }

AudioStream* AudioClip::stream() { return Decode() ? m_Stream : nullptr; }

void AudioClip::Forget() {
    // Freeing a chunk halts any channel still playing it; it is safe after the mixer has closed.
    if (m_Decoded) Mix_FreeChunk(AsChunk(m_Decoded));
    m_Decoded = nullptr;
    // Freeing the stream that is playing halts the mixer's music first.
    if (m_Stream) Mix_FreeMusic(AsMusic(m_Stream));
    m_Stream = nullptr;
    m_Samples.clear();
    m_Tried = m_Broken = false;
    m_Length = 0.0;
}

void AudioClip::DecodeFile() {
    const std::string where = "Audio clip '" + m_Name + "' (" + m_File + ")";
    auto bytes = ReadFileText(m_File);
    if (!bytes) {
        Log::Error(where + ": the file cannot be read");
        m_Broken = true;
        return;
    }
    AudioDevice& device = AudioDevice::Main();
    if (device.isSilent()) {
        const AudioFileInfo info = AudioFileInfo::Read(*bytes);
        if (!info.valid) {
            Log::Error(where + ": " + info.error);
            m_Broken = true;
            return;
        }
        m_Length = info.seconds;
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk || chunk->alen == 0) {
        Log::Error(where + ": cannot be decoded: " + std::string(chunk ? "it holds no samples" : Mix_GetError()));
        if (chunk) Mix_FreeChunk(chunk);
        m_Broken = true;
        return;
    }
    m_Decoded = AsDecoded(chunk);
    m_Length = double(chunk->alen) / device.bytesPerFrame() / device.frequency();
}

void AudioClip::OpenStream() {
    const std::string where = "Audio clip '" + m_Name + "' (" + m_File + ")";
    // The mixer keeps the file open and reads it as the track plays.
    Mix_Music* music = Mix_LoadMUS(m_File.c_str());
    if (!music) {
        Log::Error(where + ": cannot be decoded: " + std::string(Mix_GetError()));
        m_Broken = true;
        return;
    }
    m_Length = Mix_MusicDuration(music);
    if (m_Length <= 0.0) {
        // Without a length the track's timing would end at once: the headers must give one.
        auto bytes = ReadFileText(m_File);
        const AudioFileInfo info = bytes ? AudioFileInfo::Read(*bytes) : AudioFileInfo{};
        m_Length = info.valid ? info.seconds : 0.0;
    }
    if (m_Length <= 0.0) {
        Log::Error(where + ": cannot be decoded: it holds no samples");
        Mix_FreeMusic(music);
        m_Broken = true;
        return;
    }
    m_Stream = AsStream(music);
}

void AudioClip::DecodeSilence() {
    AudioDevice& device = AudioDevice::Main();
    m_Length = m_SilenceSeconds;
    if (device.isSilent() || m_SilenceSeconds <= 0.0) return;
    const size_t frames = size_t(std::llround(m_SilenceSeconds * device.frequency()));
    m_Length = double(frames) / device.frequency();
    // The mixer's format is signed 16-bit, whose silence is all zero bytes.
    m_Samples.assign(frames * size_t(device.bytesPerFrame()), 0);
    m_Decoded = AsDecoded(Mix_QuickLoad_RAW(m_Samples.data(), Uint32(m_Samples.size())));
}

}  // namespace engine
