// Clips by resource path: found, shared, lazily decoded; missing and broken files are logged
// errors that leave a quiet clip, on either kind of device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/audio/AudioFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;

// Each test runs twice, once with a mixing device and once with a silent one, so what it expects
// must hold for both unless it asks GetParam.
class AudioClipTest : public AudioFixture, public ::testing::WithParamInterface<DeviceMode> {
protected:
    fs::path dir;

    void SetUp() override {
        AudioFixture::SetUp();
        OpenDevice(GetParam());
        dir = fs::temp_directory_path() / ("shardlands_audio_clip_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Sound");
        engine::Resources::Main().AddRoot(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        AudioFixture::TearDown();
    }
    // Binary mode keeps the bytes exactly as given, which matters for sound data holding newline
    // or zero bytes.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / "Sound" / name, std::ios::binary) << bytes;
    }
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The printed form of DeviceMode becomes the end of the test name, so it has to be valid there.
INSTANTIATE_TEST_SUITE_P(Devices, AudioClipTest, ::testing::Values(DeviceMode::Mixing, DeviceMode::Silent),
                         ::testing::PrintToStringParamName());

TEST_P(AudioClipTest, ALoadedPathGivesTheSameClipNamedAfterItsFile) {
    auto a = AudioClip::Load("Sound/se_click");
    auto b = AudioClip::Load("Sound/se_click");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name(), "se_click");
    EXPECT_EQ(a->resourcePath(), "Sound/se_click");
    EXPECT_FALSE(a->isDecoded());  // nothing is decoded before it is first needed
    // The same path under another name is a separate clip; sharing one clip between the two would
    // rename it for holders of the first.
    auto renamed = AudioClip::Load("Sound/se_click", "Click");
    EXPECT_NE(renamed, a);
    EXPECT_EQ(renamed->name(), "Click");
}

// A missing file gives a null pointer, unlike a broken one, which gives a clip that reports
// isBroken.
TEST_P(AudioClipTest, AMissingFileIsALoggedErrorAndNoClip) {
    EXPECT_EQ(AudioClip::Load("Sound/no_such_sound"), nullptr);
    ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
    EXPECT_NE(engine::Log::ErrorLines()[0].find("Sound/no_such_sound"), std::string::npos);
}

struct BrokenCase {
    const char* name;
    std::string bytes;
};

TEST_P(AudioClipTest, ABrokenFileIsLoggedOnceAndPlaysNothing) {
    const std::string real = Bytes(fs::path(SHARDLANDS_CONTENT_RESOURCES) / "Sound/se_success.ogg");
    ASSERT_GT(real.size(), 400u);
    const BrokenCase cases[] = {
        {"garbage", "this is not a sound file at all"},
        {"empty", ""},
        {"cut_in_its_headers", real.substr(0, 200)},
        {"wave_without_samples", std::string("RIFF\x04\x00\x00\x00WAVE", 12)},
    };
    auto* source = engine::Object::Create("Speaker")->AddComponent<engine::AudioSource>();
    // An effect is decoded whole, a music track streamed: both find the fault before playing.
    for (const auto kind : {engine::AudioClipKind::Effect, engine::AudioClipKind::Music})
    for (const auto& c : cases) {
        const bool music = kind == engine::AudioClipKind::Music;
        SCOPED_TRACE(std::string(c.name) + (music ? " as music" : " as an effect"));
        engine::Log::ClearErrors();
        Write(std::string(c.name) + ".ogg", c.bytes);
        auto clip = AudioClip::Load(std::string("Sound/") + c.name, std::string(c.name) + (music ? "_music" : ""), kind);
        ASSERT_TRUE(clip);  // the file is there; what is wrong shows at decoding
        EXPECT_TRUE(clip->isBroken());
        EXPECT_DOUBLE_EQ(clip->length(), 0.0);
        source->SetClip(clip);
        source->Play();
        source->PlayOneShot(clip);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->playingOneShots(), 0);
        ASSERT_EQ(engine::Log::ErrorLines().size(), 1u);
        EXPECT_NE(engine::Log::ErrorLines()[0].find(c.name), std::string::npos);
    }
}

TEST_P(AudioClipTest, AWaveFileIsFoundAndPlaysForItsLength) {
    // 0.25 s of 8 kHz mono 16-bit silence.
    const uint32_t dataBytes = 8000 / 4 * 2;
    // Gives the low n bytes of v, lowest first, as wave headers store numbers: le(8000, 4) is 40
    // 1F 00 00 in hex.
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xff);
        return s;
    };
    // The data is 2000 samples of 2 bytes, 4000 in all. The RIFF size adds 36 for what follows it:
    // 4 for WAVE, 24 for the format chunk and 8 for the data chunk's header. The format fields are
    // PCM, 1 channel, 8000 samples and 16000 bytes a second, 2 bytes a sample and 16 bits.
    std::string wav = "RIFF" + le(36 + dataBytes, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                      le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) +
                      std::string(dataBytes, '\0');
    Write("beep.wav", wav);
    auto clip = AudioClip::Load("Sound/beep");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.25, 1e-3);
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_P(AudioClipTest, AMusicTrackIsStreamedNotDecodedWhole) {
    const auto file = engine::Resources::Main().Find("Music/bgm_starlight", {".ogg"});
    ASSERT_TRUE(file);
    const engine::AudioFileInfo info = engine::AudioFileInfo::Read(Bytes(*file));
    ASSERT_TRUE(info.valid);
    auto track = AudioClip::Load("Music/bgm_starlight", "starlight", engine::AudioClipKind::Music);
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->streams());
    EXPECT_FALSE(track->isDecoded());
    EXPECT_NEAR(track->length(), info.seconds, 0.002);
    EXPECT_EQ(track->decoded(), nullptr);  // no samples held: the mixer reads the file as it plays
    EXPECT_EQ(track->stream() != nullptr, GetParam() == DeviceMode::Mixing);
    // The same file as an effect is decoded whole, to the same length.
    auto effect = AudioClip::Load("Music/bgm_starlight", "starlight effect");
    EXPECT_FALSE(effect->streams());
    EXPECT_NEAR(effect->length(), info.seconds, 0.002);
    EXPECT_EQ(effect->decoded() != nullptr, GetParam() == DeviceMode::Mixing);
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_P(AudioClipTest, GeneratedSilenceHasTheAskedLength) {
    auto clip = AudioClip::CreateSilence("quiet", 0.75, engine::AudioClipKind::Music);
    EXPECT_EQ(clip->name(), "quiet");
    EXPECT_EQ(clip->kind(), engine::AudioClipKind::Music);
    EXPECT_NEAR(clip->length(), 0.75, 1e-6);
    EXPECT_FALSE(clip->isBroken());
    EXPECT_EQ(clip->decoded() != nullptr, GetParam() == DeviceMode::Mixing);
}

}  // namespace
