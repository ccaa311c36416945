/*
 * Works out how long a sound lasts from a few fields in the bytes of the whole file. Read picks a
 * reader by the first four bytes; ReadOgg and ReadWav then return a value with either valid or
 * error set. The little-endian helpers check no bounds, so each reader tests the size before it
 * reads a field.
 */
#include "engine/audio/AudioFileInfo.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// The cast to uint8_t stops a signed char from spreading its sign bit: bytes 0x44 0xAC give
// 0xAC44, which is 44100.
uint32_t Le16(std::string_view b, size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; }
uint32_t Le32(std::string_view b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
int64_t Le64(std::string_view b, size_t at) { return int64_t(uint64_t(Le32(b, at)) | uint64_t(Le32(b, at + 4)) << 32); }

AudioFileInfo Fail(std::string why) {
    AudioFileInfo info;
    info.error = std::move(why);
    return info;
}

// An Ogg page header is 27 bytes and a segment table; the Vorbis identification header is the
// first packet of the first page: 0x01 "vorbis", version, channels, sample rate.
AudioFileInfo ReadOgg(std::string_view b) {
    if (b.size() < 28) return Fail("the Ogg stream is cut short");
    const size_t segments = uint8_t(b[26]);
    const size_t body = 27 + segments;
    // With one segment the packet starts at byte 28, the channel count is byte 39 and the rate
    // bytes 40 to 43, so 44 bytes are needed.
    if (b.size() < body + 16 || b.substr(body, 7) != std::string_view("\x01vorbis", 7))
        return Fail("the Ogg stream does not start with a Vorbis identification header");
    AudioFileInfo info;
    info.channels = int(uint8_t(b[body + 11]));
    info.sampleRate = int(Le32(b, body + 12));
    if (info.channels <= 0 || info.sampleRate <= 0) return Fail("the Vorbis header has no channels or no sample rate");

    // The last page that ends a packet carries the stream's length in samples per channel.
    int64_t granule = -1;
    size_t at = b.rfind("OggS");
    while (at != std::string_view::npos) {
        if (at + 27 <= b.size()) {
            const int64_t g = Le64(b, at + 6);
            if (g > 0) {
                granule = g;
                break;
            }
        }
        // From position 0, at - 1 would wrap to npos and the search would start again from the
        // end, without ever finishing.
        if (at == 0) break;
        at = b.rfind("OggS", at - 1);
    }
    if (granule <= 0) return Fail("the Ogg stream holds no samples");
    info.seconds = double(granule) / info.sampleRate;
    info.valid = true;
    return info;
}

AudioFileInfo ReadWav(std::string_view b) {
    if (b.size() < 12 || b.substr(8, 4) != "WAVE") return Fail("the RIFF file is not a WAVE file");
    int channels = 0, rate = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const size_t size = Le32(b, at + 4);
        const size_t data = at + 8;
        if (id == "fmt " && size >= 16 && data + 16 <= b.size()) {
            channels = int(Le16(b, data + 2));
            rate = int(Le32(b, data + 4));
            bits = int(Le16(b, data + 14));
        } else if (id == "data") {
            if (channels <= 0 || rate <= 0 || bits <= 0) return Fail("the WAVE data comes before a usable fmt chunk");
            // A size field larger than what is left, as in a cut-off file, counts only the bytes
            // present.
            const size_t bytes = std::min(size, b.size() - data);
            AudioFileInfo info;
            info.channels = channels;
            info.sampleRate = rate;
            // 176400 bytes of 16-bit stereo at 44100 Hz last 176400 / (2 * 2 * 44100) = 1 second;
            // 12-bit samples round up to 2 bytes.
            info.seconds = double(bytes) / (double(channels) * ((bits + 7) / 8) * rate);
            info.valid = info.seconds > 0.0;
            if (!info.valid) info.error = "the WAVE file holds no samples";
            return info;
        }
        // Chunks are padded to an even length that size leaves out: data at 20 with size 5 puts
        // the next chunk at 26.
        at = data + size + (size & 1);
    }
    return Fail("the WAVE file has no data chunk");
}

}  // namespace

AudioFileInfo AudioFileInfo::Read(std::string_view bytes) {
    if (bytes.substr(0, 4) == "OggS") return ReadOgg(bytes);
    if (bytes.substr(0, 4) == "RIFF") return ReadWav(bytes);
    return Fail("neither an Ogg Vorbis nor a WAVE file");
}

}  // namespace engine
