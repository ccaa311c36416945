#pragma once
// A named sound: a file found through the resource index by path ("Sound/se_click", as .ogg or
// .wav) or generated silence. Clips are shared (std::shared_ptr): the bank, sources and buttons
// hold the same clip, and loading a path again gives the clip that is already loaded.
//
// Decoding is lazy: the first Decode() (the first play) turns an effect's file into one PCM chunk
// in the mixer's format, so any number of sources can play it at once. A music track is streamed
// instead: Decode() only opens the file and reads its headers, and the mixer decodes a little at a
// time from its own audio callback while the track plays, so a track neither stalls the frame that
// starts it nor sits decoded in memory (the mixer streams one track at a time; see AudioDevice).
// A file that comes later (LaterFiles: the browser build fetches each music track when it is first
// played) is pending until it has come: Decode() is false meanwhile, the clip is not broken, and
// a source that plays it starts it once it is here. On a silent device nothing is decoded; the clip's length comes from the file's headers. A file
// that cannot be read or decoded is logged as an error once and the clip stays broken: it plays
// nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the audio backend made of a clip; only the backend knows what is inside.
struct DecodedAudio;   // samples decoded in full, played on a channel
struct AudioStream;    // a track opened for streaming, decoded a little at a time as it plays

enum class AudioClipKind { Effect, Music };

class AudioClip {
public:
    // The clip behind a resource path (name defaults to the path's last part); nullptr and an error
    // line when no .ogg or .wav file is there. The same path gives the same clip while it is held.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath, std::string name = "",
                                           AudioClipKind kind = AudioClipKind::Effect);
    // A generated clip of silence of that length (never broken, not cached).
    static std::shared_ptr<AudioClip> CreateSilence(std::string name, double seconds,
                                                    AudioClipKind kind = AudioClipKind::Effect);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& name() const { return m_Name; }
    const std::string& resourcePath() const { return m_ResourcePath; }   // "" for generated clips
    AudioClipKind kind() const { return m_Kind; }

    bool Decode();                  // true when playable; decodes once per audio device
    bool isBroken();                // decodes first; true when the file could not be used
    bool isPending() const { return m_Pending; }  // the last Decode() found its file still on its way
    bool isDecoded() const;         // samples are in memory for the current device
    double length();                // seconds; decodes first; 0 when broken
    DecodedAudio* decoded();        // decodes first; nullptr when silent, broken or streamed
    bool streams() const;           // a music track from a file: played as the mixer's music stream
    AudioStream* stream();          // opens first; the stream of a streamed clip, else nullptr

private:
    AudioClip(std::string name, std::string resourcePath, std::string file, AudioClipKind kind);

    std::string m_Name;
    std::string m_ResourcePath;
    std::string m_File;             // the file on disk; empty for generated silence
    AudioClipKind m_Kind;
    double m_SilenceSeconds = 0.0;  // for generated clips

    uint32_t m_Generation = 0;      // the device generation the state below belongs to
    bool m_Tried = false;
    bool m_Broken = false;
    bool m_Pending = false;         // its file was asked for and has not come yet
    double m_Length = 0.0;
    DecodedAudio* m_Decoded = nullptr;
    AudioStream* m_Stream = nullptr;  // a streamed track, opened on the file
    std::vector<uint8_t> m_Samples; // owned samples of generated silence

    void Forget();                  // drops what was decoded for an earlier device
    void DecodeFile();
    void OpenStream();
    void DecodeSilence();
};

}  // namespace engine
