// Playing clips on a source: the playing state and position follow the clip's length and the
// clock in the same way whether the device mixes (SDL's dummy driver) or runs silent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/res/LaterFiles.h"
#include "engine/scene/Object.h"
#include "engine/audio/AudioFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;

// Each test runs once per device mode. The expected playing state and position are the same in
// both; only the number of mixer channels in use differs, and it stays 0 when silent.
class AudioSourceTest : public AudioFixture, public ::testing::WithParamInterface<DeviceMode> {
protected:
    AudioSource* source = nullptr;
    // Half a second is 30 frames of 1/60 s. The frame counts in the tests are chosen just short of
    // or just past multiples of 30, so that rounding at the exact end can't decide a result.
    std::shared_ptr<AudioClip> half = AudioClip::CreateSilence("half", 0.5);

    // The base class sets up the engine and resources first, then the device opens, and only then
    // is the source made. The single frame has passed before any test calls Play, so the tests
    // count their frames from their own Play.
    void SetUp() override {
        AudioFixture::SetUp();
        OpenDevice(GetParam());
        source = engine::Object::Create("Speaker")->AddComponent<AudioSource>();
        Frames(1);
    }
    bool mixing() const { return GetParam() == DeviceMode::Mixing; }
};

// The name generator prints the parameter through the operator<< in AudioFixture.h, so the test
// names end in Mixing or Silent.
INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest, ::testing::Values(DeviceMode::Mixing, DeviceMode::Silent),
                         ::testing::PrintToStringParamName());

TEST_P(AudioSourceTest, AClipThatDoesNotLoopPlaysForItsLengthThenStops) {
    source->SetClip(half);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    Frames(29);  // 29/60 s: just short of the end
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29.0 / 60.0, 1e-9);
    // 31 frames in all, one past the clip's 30. A finished clip also returns its position to 0 and
    // gives back its channel.
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_EQ(AudioDevice::Main().channelsInUse(), 0);
}

TEST_P(AudioSourceTest, ALoopingClipKeepsPlayingAndItsTimeComesRound) {
    source->SetClip(half);
    source->SetLoop(true);
    source->Play();
    Frames(45);  // 0.75 s
    EXPECT_TRUE(source->isPlaying());
    // 0.75 s less one full round of 0.5 s.
    EXPECT_NEAR(source->time(), 0.25, 1e-9);
    EXPECT_EQ(AudioDevice::Main().channelsInUse(), mixing() ? 1 : 0);
}

TEST_P(AudioSourceTest, LoopSwitchedOnRightAfterPlayKeepsTheClipGoing) {
    // The music player's order: play first, then ask for looping.
    source->SetClip(half);
    source->Play();
    source->SetLoop(true);
    Frames(100);
    EXPECT_TRUE(source->isPlaying());
    // 100 frames are about 1.667 s. Three full rounds take 1.5 s, which leaves about 0.167 s in
    // the fourth.
    EXPECT_NEAR(source->time(), 100.0 / 60.0 - 1.5, 1e-9);
}

TEST_P(AudioSourceTest, LoopSwitchedOnHalfwayComesRoundAndSwitchedOffEndsTheRound) {
    source->SetClip(half);
    source->Play();
    Frames(15);
    // Looping is asked for at 0.25 s, while the first round is still running, and must take effect
    // at that round's end.
    source->SetLoop(true);
    Frames(30);  // 0.75 s: past the first end
    ASSERT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-9);
    source->SetLoop(false);  // the round that runs ends at 1.0 s
    // 59 frames since Play, about 0.983 s, is still inside the second round. The next two frames
    // make 61 and pass its end at 1.0 s.
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, PlayRestartsFromTheStart) {
    source->SetClip(half);
    source->Play();
    Frames(20);
    source->Play();
    // The position is back at 0 at once, with no frame stepped after the second Play.
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    Frames(20);
    EXPECT_TRUE(source->isPlaying());  // 40/60 s after the first start, 20/60 s after the second
}

TEST_P(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    source->SetClip(half);
    source->Play();
    Frames(12);
    source->Pause();
    // A paused source reports that it is not playing, so isPaused is what tells it from a stopped
    // one.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Frames(60);
    // The 60 paused frames are twice the clip's length, yet the position stays at 12/60 s. After
    // UnPause, 17 more frames make 29 played and the next two make 31, past the end.
    EXPECT_NEAR(source->time(), 0.2, 1e-9);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Frames(17);
    EXPECT_TRUE(source->isPlaying());
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
}

// In frames, the first one-shot runs from 0 to 30, the short one from 6 to 21 and the last from 6
// to 36. The checks fall at 23, 33 and 43, where 2, 1 and 0 of them are left.
TEST_P(AudioSourceTest, OneShotsOverlapAndEachEndsOnItsOwn) {
    auto shortClip = AudioClip::CreateSilence("short", 0.25);
    source->PlayOneShot(half, 0.5f);
    Frames(6);
    source->PlayOneShot(shortClip);
    source->PlayOneShot(half);
    EXPECT_EQ(source->playingOneShots(), 3);
    EXPECT_FALSE(source->isPlaying());  // one-shots are not the source's own clip
    EXPECT_EQ(AudioDevice::Main().channelsInUse(), mixing() ? 3 : 0);
    Frames(17);  // 23/60 s: the short one, started at 6/60 s, has ended
    EXPECT_EQ(source->playingOneShots(), 2);
    Frames(10);  // 33/60 s: the first half-second one has ended too
    EXPECT_EQ(source->playingOneShots(), 1);
    Frames(10);
    EXPECT_EQ(source->playingOneShots(), 0);
    EXPECT_EQ(AudioDevice::Main().channelsInUse(), 0);
}

TEST_P(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
    source->SetClip(half);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(half);
    source->PlayOneShot(half);
    Frames(3);
    // The clip loops and the one-shots have played only 3 of their 30 frames, so nothing here
    // could have ended by itself.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playingOneShots(), 0);
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_EQ(AudioDevice::Main().channelsInUse(), 0);
}

TEST_P(AudioSourceTest, ANewClipStopsTheOldOneAndAnEmptySourcePlaysNothing) {
    source->SetClip(half);
    source->Play();
    source->SetClip(AudioClip::CreateSilence("other", 1.0));
    // Setting a clip stops the old one without starting the new one; that takes another Play.
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(nullptr);
    // With no clip set, Play and a null one-shot are accepted and leave nothing playing.
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playingOneShots(), 0);
}

TEST_P(AudioSourceTest, DeactivatingTheObjectStopsItsSound) {
    source->SetClip(half);
    source->Play();
    source->PlayOneShot(half);
    // The checks follow with no frame between, so the sounds must end and free their channels
    // inside SetActive itself.
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playingOneShots(), 0);
    EXPECT_EQ(AudioDevice::Main().channelsInUse(), 0);
}

TEST_P(AudioSourceTest, ManySoundsAtOnceGetChannelsOfTheirOwn) {
    // All 40 start with no frame between them. None may be dropped or take over another's channel,
    // so the mixer has to provide 40 at once.
    for (int i = 0; i < 40; ++i) source->PlayOneShot(half);
    EXPECT_EQ(source->playingOneShots(), 40);
    EXPECT_EQ(AudioDevice::Main().channelsInUse(), mixing() ? 40 : 0);
}

TEST_P(AudioSourceTest, ARealClipPlaysForTheLengthOfItsFile) {
    auto clip = AudioClip::Load("Sound/se_success");
    ASSERT_TRUE(clip);
    const double length = clip->length();
    // Makes the frame count below at least 6, so that frames - 1 is a sensible number to step.
    ASSERT_GT(length, 0.1);
    source->SetClip(clip);
    source->Play();
    // The cast rounds down, so frames - 1 lies at least a whole frame before the end and frames +
    // 2 lies past it. A 0.52 s file gives 31: still playing after 30 frames, ended after 33.
    const int frames = int(length * 60.0);
    Frames(frames - 1);
    EXPECT_TRUE(source->isPlaying());
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, AStreamedTrackHoldsTheMixersMusicStreamUntilItStops) {
    AudioDevice& device = AudioDevice::Main();
    auto first = AudioClip::Load("Music/bgm_starlight", "starlight", engine::AudioClipKind::Music);
    auto second = AudioClip::Load("Music/bgm_tide_pool", "tide pool", engine::AudioClipKind::Music);
    ASSERT_TRUE(first && second);
    source->SetClip(first);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device.musicInUse(), mixing());
    EXPECT_EQ(device.channelsInUse(), 0);  // a stream takes no channel
    source->Pause();
    Frames(30);
    source->UnPause();
    Frames(30);
    EXPECT_NEAR(source->time(), 0.5, 1e-9);  // the paused half second does not count
    // A second player of music takes the stream over; the first one stopping leaves it alone.
    auto* other = engine::Object::Create("Other speaker")->AddComponent<AudioSource>();
    other->SetClip(second);
    other->Play();
    EXPECT_TRUE(other->isPlaying());
    source->Stop();
    EXPECT_EQ(device.musicInUse(), mixing());
    // A track change on the same source hands the stream on, and stopping it frees the stream.
    other->SetClip(first);
    other->Play();
    EXPECT_EQ(device.musicInUse(), mixing());
    // In the background the stream is muted as the channels are, and comes back at its own volume.
    other->SetVolume(0.5f);
    device.SetMuted(true);
    EXPECT_EQ(device.musicVolume(), 0);
    device.SetMuted(false);
    if (mixing()) {
        EXPECT_EQ(device.musicVolume(), 64);
    }
    other->Stop();
    EXPECT_FALSE(device.musicInUse());
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

// The browser build's music comes after start: a track asked for before its file has come plays
// from its start once it is here, and one that never comes ends.
TEST_P(AudioSourceTest, ATrackStillComingPlaysFromItsStartOnceItsFileIsHere) {
    namespace fs = std::filesystem;
    const fs::path top = fs::temp_directory_path() / ("shardlands-later-music-" + std::to_string(::getpid()));
    fs::remove_all(top);
    engine::Resources::Main().AddRoot(top);
    auto& later = engine::LaterFiles::Main();
    later.Reset();
    std::vector<std::pair<std::string, engine::LaterFiles::Done>> asked;
    later.SetFetcher([&](const std::string& address, engine::LaterFiles::Done done) {
        asked.emplace_back(address, std::move(done));
    });
    later.Add(top / "Music/late.ogg", "late.ogg");
    later.Add(top / "Music/lost.ogg", "lost.ogg");
    const auto bytes = engine::ReadFileText(*engine::Resources::Main().Find("Music/bgm_starlight", {".ogg"}));
    ASSERT_TRUE(bytes);

    auto late = AudioClip::Load("Music/late", "late", engine::AudioClipKind::Music);
    ASSERT_TRUE(late) << "a file that comes later loads as a clip";
    EXPECT_TRUE(asked.empty()) << "loading a clip must not download its file";
    source->SetClip(late);
    source->SetLoop(true);
    source->Play();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(late->isPending());
    EXPECT_FALSE(late->isBroken());
    EXPECT_TRUE(source->isPlaying()) << "the track is on, waiting for its file";
    source->PlayOneShot(late);
    EXPECT_EQ(source->playingOneShots(), 0) << "a one-shot that would come late is left out";
    Frames(30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    EXPECT_FALSE(AudioDevice::Main().musicInUse());

    asked[0].second(*bytes, "");
    Frames(1);  // the source starts it in its update
    EXPECT_FALSE(late->isPending());
    EXPECT_EQ(AudioDevice::Main().musicInUse(), mixing());
    Frames(30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 30.0 / 60.0, 1.5 / 60.0);
    EXPECT_TRUE(engine::Log::ErrorLines().empty());

    auto lost = AudioClip::Load("Music/lost", "lost", engine::AudioClipKind::Music);
    source->SetClip(lost);
    source->Play();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(source->isPlaying());
    asked[1].second(std::nullopt, "no connection");
    Frames(1);
    EXPECT_FALSE(source->isPlaying()) << "a track whose file did not come ends";
    EXPECT_FALSE(AudioDevice::Main().musicInUse());
    ASSERT_FALSE(engine::Log::ErrorLines().empty());
    EXPECT_NE(engine::Log::ErrorLines().back().find("no connection"), std::string::npos);
    // Played again, it is asked for again.
    source->Play();
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_TRUE(source->isPlaying());

    source->Stop();
    later.Reset();
    fs::remove_all(top);
}

// Values outside 0 to 1 are clamped to the nearer end, not refused.
TEST_P(AudioSourceTest, VolumeIsKeptInRange) {
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetVolume(-2.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

}  // namespace
