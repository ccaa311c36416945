// Lengths read from file headers, without a decoder: they must agree with what the mixer decodes,
// and files that are not whole Ogg Vorbis or WAVE files must say why.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioFileInfo;

// Reads the file byte for byte. A file that can't be opened gives an empty string, so the caller
// checks the size before indexing into the result.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the low n bytes of v, lowest byte first, as RIFF fields are stored: Le(16, 4) gives 10 00
// 00 00. n must be at most 4, because a shift by 32 or more is undefined for a uint32_t.
std::string Le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xff);
    return s;
}

// Builds a whole PCM WAVE file of zero bytes in memory. Its length in seconds is dataBytes / (rate
// * blockAlign): 8000 bytes of mono 16-bit at 8000 Hz make 8000 / (8000 * 2) = 0.5 s.
std::string Wave(int channels, uint32_t rate, int bits, uint32_t dataBytes, bool listChunkFirst = false) {
    const uint32_t blockAlign = uint32_t(channels * bits / 8);
    std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(uint32_t(channels), 2) + Le(rate, 4) +
                      Le(rate * blockAlign, 4) + Le(blockAlign, 2) + Le(uint32_t(bits), 2);
    // RIFF chunks start on even offsets, so the 3-byte chunk is followed by a pad byte that its
    // size field does not count. A reader that steps on by 3 alone lands on the pad and misses
    // "fmt ".
    std::string extra = listChunkFirst ? "LIST" + Le(3, 4) + "abc" + std::string(1, '\0') : "";
    std::string body = "WAVE" + extra + fmt + "data" + Le(dataBytes, 4) + std::string(dataBytes, '\0');
    return "RIFF" + Le(uint32_t(body.size()), 4) + body;
}

TEST(AudioFileInfoTest, WaveLengthsFollowTheirFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        int channels;
        int rate;
        double seconds;
    };
    const Case cases[] = {
        {"mono 16-bit", Wave(1, 8000, 16, 8000), 1, 8000, 0.5},
        {"stereo 16-bit", Wave(2, 22050, 16, 22050 * 4), 2, 22050, 1.0},
        {"mono 8-bit", Wave(1, 11025, 8, 11025 / 5), 1, 11025, 0.2},
        {"odd-sized chunk before fmt", Wave(1, 8000, 16, 4000, true), 1, 8000, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioFileInfo info = AudioFileInfo::Read(c.bytes);
        ASSERT_TRUE(info.valid) << info.error;
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_NEAR(info.seconds, c.seconds, 1e-9);
    }
}

TEST(AudioFileInfoTest, FilesThatAreNotWholeSoundsSayWhy) {
    const std::string ogg = Bytes(fs::path(SHARDLANDS_CONTENT_RESOURCES) / "Sound/se_click.ogg");
    // The cases below read ogg[26] and index past it, so a missing or tiny file has to end the
    // test here.
    ASSERT_GT(ogg.size(), 100u);
    std::string noRate = ogg;  // the identification header is the first page's body
    // An Ogg page has 27 fixed bytes, the last being the segment count, then one byte per segment,
    // then the body. In the body the channel count follows the packet type (1 byte), "vorbis" (6)
    // and the version (4), hence 11.
    noRate[27 + uint8_t(ogg[26]) + 11] = 0;  // zero channels in the identification header
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "hello, world"},
        {"Ogg capture only", "OggS"},
        {"Ogg without Vorbis", "OggS" + std::string(60, '\0')},
        {"Ogg cut after its first page", ogg.substr(0, 27 + uint8_t(ogg[26]) + 30)},
        {"Vorbis without channels", noRate},
        {"RIFF but not WAVE", "RIFF" + Le(4, 4) + "AVI "},
        {"WAVE without data", "RIFF" + Le(4, 4) + "WAVE"},
        {"WAVE data before fmt", "RIFF" + Le(12, 4) + "WAVE" + "data" + Le(0, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioFileInfo info = AudioFileInfo::Read(c.bytes);
        EXPECT_FALSE(info.valid);
        EXPECT_FALSE(info.error.empty());
    }
}

class ShippedLengthTest : public AudioFixture {};

TEST_F(ShippedLengthTest, HeaderLengthsAgreeWithTheDecodedSamples) {
    OpenDevice(DeviceMode::Mixing);
    for (const char* path : {"Sound/se_click", "Sound/se_success", "Music/bgm_starlight"}) {
        SCOPED_TRACE(path);
        const auto file = engine::Resources::Main().Find(path, {".ogg"});
        ASSERT_TRUE(file);
        const AudioFileInfo info = AudioFileInfo::Read(Bytes(*file));
        ASSERT_TRUE(info.valid) << info.error;
        auto clip = engine::AudioClip::Load(path);
        ASSERT_TRUE(clip && clip->decoded());
        EXPECT_NEAR(info.seconds, clip->length(), 0.002);
    }
}

}  // namespace
