// The device falls back to silence when no driver opens, says so once, and every source still
// keeps its state and timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/audio/AudioFixture.h"

namespace {

using engine::AudioDevice;

// Searching backwards from position 0 can match only at the start of a line. The search covers all
// lines, since a warning does not appear among the error lines.
int CountLinesStartingWith(const std::string& start) {
    const auto& lines = engine::Log::AllLines();
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

class AudioDeviceTest : public AudioFixture {};

TEST_F(AudioDeviceTest, NoDeviceMeansSilenceWithOneWarningAndSourcesStillKeepTime) {
    AudioDevice& device = AudioDevice::Main();
    EXPECT_FALSE(device.Open("no-such-driver"));
    EXPECT_TRUE(device.isOpen());
    EXPECT_TRUE(device.isSilent());
    EXPECT_FALSE(device.EnsureOpen());  // no second attempt, no second warning
    EXPECT_EQ(CountLinesStartingWith("Audio: no sound device opened"), 1);
    EXPECT_TRUE(engine::Log::ErrorLines().empty());

    auto clip = engine::AudioClip::Load("Sound/se_success");
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.1);   // known from the file's headers
    EXPECT_EQ(clip->decoded(), nullptr);  // nothing decoded for a device that is not there

    auto* source = engine::Object::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_EQ(device.AcquireChannel(), -1);
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 3.0 / 60.0, 1e-9);
    EXPECT_EQ(source->playingOneShots(), 1);
}

TEST_F(AudioDeviceTest, TheDummyDriverMixesAndHandsOutChannels) {
    // SDL's dummy driver needs no sound hardware. The variable has to be set before Open, which is
    // called here without a driver name.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice& device = AudioDevice::Main();
    ASSERT_TRUE(device.Open());
    EXPECT_FALSE(device.isSilent());
    EXPECT_GT(device.frequency(), 0);
    EXPECT_EQ(device.bytesPerFrame(), 4);  // 16-bit stereo
    const int a = device.AcquireChannel();
    const int b = device.AcquireChannel();
    EXPECT_GE(a, 0);
    EXPECT_NE(a, b);
    device.ReleaseChannel(a);
    // Two channels were taken and one given back.
    EXPECT_EQ(device.channelsInUse(), 1);
    EXPECT_EQ(device.AcquireChannel(), a);  // a released channel is used again
}

TEST_F(AudioDeviceTest, ReopeningDropsWhatWasDecodedForTheOldMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice& device = AudioDevice::Main();
    ASSERT_TRUE(device.Open());
    auto clip = engine::AudioClip::Load("Sound/se_click");
    ASSERT_TRUE(clip && clip->decoded());
    const uint32_t before = device.generation();
    device.OpenSilent();
    EXPECT_NE(device.generation(), before);
    EXPECT_FALSE(clip->isDecoded());
    EXPECT_EQ(clip->decoded(), nullptr);
    EXPECT_GT(clip->length(), 0.0);
    ASSERT_TRUE(device.Open());
    EXPECT_NE(clip->decoded(), nullptr);
}

}  // namespace
