#pragma once
// The length and layout of an audio file read from its headers alone (Ogg Vorbis: the
// identification header and the last page's granule position; WAV: the fmt and data chunks),
// without decoding. A silent device uses it to know how long a clip plays. A plain value.
#include <string>
#include <string_view>

namespace engine {

struct AudioFileInfo {
    bool valid = false;
    std::string error;       // why the bytes are not a usable Ogg Vorbis or WAV file
    int channels = 0;
    int sampleRate = 0;
    double seconds = 0.0;

    static AudioFileInfo Read(std::string_view bytes);  // recognises the format by its magic bytes
};

}  // namespace engine
