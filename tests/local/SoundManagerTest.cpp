// The sound manager over the shipped bank, on SDL's dummy driver: the two switches, the loop pool,
// names without regard to case, music that keeps its place, and buttons that click.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/audio/AudioFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/local/AppSound.h"
#include "src/local/SoundManager.h"
#include "src/ui/ClickSound.h"
#include "src/user/BgmPlayer.h"

namespace {

class SoundManagerTest : public AudioFixture {
protected:
    SoundManager* sound = nullptr;

    void SetUp() override {
        AudioFixture::SetUp();
        OpenDevice(DeviceMode::Mixing);
        sound = Make();
        Frames(1);
    }
    void TearDown() override {
        Destroy();
        AudioFixture::TearDown();
    }
    // The game's manager, as the game's door to sound makes it; a click's sound goes to it.
    static SoundManager* Make() { return &AppSound::Shared().Manager(); }
    void Destroy() {
        if (sound) engine::Object::DestroyImmediate(&sound->gameObject());
        sound = nullptr;
    }
    int LoopSourcesHolding(const std::string& name) const {
        int n = 0;
        for (const auto& s : sound->loopEffectAudios)
            if (s->clip() && s->clip()->name() == name) ++n;
        return n;
    }
    int FilledLoopSources() const {
        int n = 0;
        for (const auto& s : sound->loopEffectAudios) n += s->clip() || s->isPlaying() ? 1 : 0;
        return n;
    }
    double Length(const std::string& name) const { return sound->GetClip(name)->length(); }
};

TEST_F(SoundManagerTest, WakesWithTheBankSwitchesOnAndItsOwnSources) {
    EXPECT_TRUE(sound->bgmEnable());
    EXPECT_TRUE(sound->sfxEnable());
    EXPECT_TRUE(sound->GetClip("se_success"));
    EXPECT_TRUE(sound->GetClip("bgm_starlight"));
    ASSERT_TRUE(sound->bgmAudio);
    ASSERT_TRUE(sound->oneShotAudio);
    ASSERT_EQ(sound->loopEffectAudios.size(), size_t(SoundManager::kLoopEffectSources));
    EXPECT_EQ(sound->bgmAudio->gameObject().parent(), &sound->gameObject());
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_F(SoundManagerTest, TracksTheMusicCollectionAsksForPlayOnTheMusicSource) {
    BgmPlayer::Play("bgm_tide_pool", true);
    ASSERT_TRUE(sound->bgmAudio->clip());
    EXPECT_EQ(sound->bgmAudio->clip()->name(), "bgm_tide_pool");
    EXPECT_TRUE(sound->bgmAudio->isPlaying());
    Destroy();
    BgmPlayer::Play("bgm_starlight", true);  // a manager that is gone is not called
    sound = Make();
}

TEST_F(SoundManagerTest, ClipNamesIgnoreCase) {
    // Only case is forgiven: a missing letter, an empty name or a trailing space finds no clip.
    const struct {
        const char* asked;
        const char* found;  // nullptr: no clip
    } cases[] = {
        {"se_success", "se_success"}, {"SE_SUCCESS", "se_success"}, {"Se_Success", "se_success"},
        {"BGM_Starlight", "bgm_starlight"}, {"se_succes", nullptr}, {"", nullptr}, {"se_success ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        auto clip = sound->GetClip(c.asked);
        if (!c.found) {
            EXPECT_FALSE(clip);
            continue;
        }
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.found);
    }
}

TEST_F(SoundManagerTest, OneShotsOverlapOnTheOneShotSource) {
    sound->PlayOneShot("se_success", 1.0f);
    sound->PlayOneShot("SE_GETCOIN", 0.5f);
    sound->PlayOneShot(sound->GetClip("se_click"));
    // Three calls leave three voices, so starting one does not cut off the one before, whether it
    // was asked for by name or by clip.
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 3);
    // Waits just past the end of se_success. The zero below also needs the other two clips to have
    // ended by then.
    Seconds(Length("se_success") + 0.1);
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 0);
}

TEST_F(SoundManagerTest, AMissingNameOrClipPlaysNothing) {
    // Tries each way in with something that cannot be found: an unknown name for each kind of
    // sound, and a null clip for the overload that takes one.
    sound->PlayOneShot("se_nothing", 1.0f);
    sound->PlayOneShot(std::shared_ptr<engine::AudioClip>());
    sound->PlayLoopEffect("se_nothing");
    sound->PlayBGM("bgm_nothing", true);
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 0);
    EXPECT_EQ(FilledLoopSources(), 0);
    EXPECT_FALSE(sound->bgmAudio->isPlaying());
    EXPECT_TRUE(engine::Log::ErrorLines().empty());  // a content slip, worth a warning only
}

TEST_F(SoundManagerTest, EffectsOffSilencesEverythingAndLaterCallsDoNothingUntilOn) {
    sound->PlayBGM("bgm_starlight", true);
    sound->PlayLoopEffect("se_sparkle");
    sound->PlayOneShot("se_success", 1.0f);
    sound->EnableSfx(false);
    EXPECT_FALSE(sound->sfxEnable());
    // Turning effects off empties the loop sources instead of pausing them, so nothing is left
    // there to resume.
    EXPECT_EQ(FilledLoopSources(), 0);
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 0);
    EXPECT_TRUE(sound->bgmAudio->isPlaying());  // music has its own switch

    sound->PlayOneShot("se_success", 1.0f);
    sound->PlayOneShot(sound->GetClip("se_click"));
    sound->PlayLoopEffect("se_sparkle");
    EXPECT_EQ(FilledLoopSources(), 0);
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 0);

    sound->EnableSfx(true);
    sound->PlayOneShot("se_success", 1.0f);
    sound->PlayLoopEffect("se_sparkle");
    // Exactly one: neither the sound cut off by the switch nor the call made while it was off
    // comes back.
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 1);
    EXPECT_EQ(LoopSourcesHolding("se_sparkle"), 1);
}

TEST_F(SoundManagerTest, ALoopEffectUsesOneSourceAndKeepsLooping) {
    sound->PlayLoopEffect("se_sparkle");
    sound->PlayLoopEffect("SE_SPARKLE");
    // The second call names the same clip in capitals, so it must be recognised as already looping
    // and take no further source.
    EXPECT_EQ(LoopSourcesHolding("se_sparkle"), 1);
    EXPECT_EQ(FilledLoopSources(), 1);
    // Long enough to pass the end of the clip twice, so a sound played only once would be over.
    Seconds(Length("se_sparkle") * 2 + 0.1);
    EXPECT_TRUE(sound->loopEffectAudios[0]->isPlaying());
    EXPECT_TRUE(sound->loopEffectAudios[0]->loop());
}

TEST_F(SoundManagerTest, WithNoFreeLoopSourceNothingHappens) {
    sound->PlayLoopEffect("se_sparkle");
    sound->PlayLoopEffect("se_star");
    sound->PlayLoopEffect("se_hint");
    // The three names above fill the pool, so this one is dropped, not queued: it does not start
    // when a source is freed and has to be asked for again.
    sound->PlayLoopEffect("se_appear");
    EXPECT_EQ(LoopSourcesHolding("se_appear"), 0);
    EXPECT_EQ(FilledLoopSources(), 3);
    // Stopping one frees its source for the next.
    sound->StopLoopEffect("SE_STAR");
    EXPECT_EQ(LoopSourcesHolding("se_star"), 0);
    // Sources fill from the first, so se_star sits at index 1. Once freed, that is the place
    // se_appear takes.
    EXPECT_FALSE(sound->loopEffectAudios[1]->isPlaying());
    sound->PlayLoopEffect("se_appear");
    EXPECT_EQ(LoopSourcesHolding("se_appear"), 1);
    EXPECT_TRUE(sound->loopEffectAudios[1]->isPlaying());
}

TEST_F(SoundManagerTest, StopAllEffectEmptiesTheLoopsAndStopsOneShotsButNotMusic) {
    sound->PlayBGM("bgm_starlight", true);
    sound->PlayLoopEffect("se_sparkle");
    sound->PlayLoopEffect("se_star");
    sound->PlayOneShot("se_success", 1.0f);
    sound->StopAllEffect();
    EXPECT_EQ(FilledLoopSources(), 0);
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 0);
    EXPECT_TRUE(sound->bgmAudio->isPlaying());
    // Unlike EnableSfx(false), this leaves the switch on, so the next effect can start at once.
    EXPECT_TRUE(sound->sfxEnable());
    sound->PlayLoopEffect("se_star");
    EXPECT_EQ(LoopSourcesHolding("se_star"), 1);
}

TEST_F(SoundManagerTest, TheSameTrackKeepsPlayingWhereItIsAndAnotherStartsAtItsBeginning) {
    sound->PlayBGM("bgm_starlight", true);
    Seconds(2.0);
    sound->PlayBGM("BGM_STARLIGHT", true);
    EXPECT_TRUE(sound->bgmAudio->isPlaying());
    // A restart would read 0 here. The repeated request, which differs only in case, must leave
    // the position at about 2.0.
    EXPECT_NEAR(sound->bgmAudio->time(), 2.0, 0.02);
    Seconds(1.0);
    EXPECT_NEAR(sound->bgmAudio->time(), 3.0, 0.02);

    sound->PlayBGM("bgm_tide_pool", true);
    EXPECT_EQ(sound->bgmAudio->clip()->name(), "bgm_tide_pool");
    EXPECT_TRUE(sound->bgmAudio->isPlaying());
    // Compared exactly, since no time has run since the track changed.
    EXPECT_DOUBLE_EQ(sound->bgmAudio->time(), 0.0);
}

TEST_F(SoundManagerTest, MusicLoopsPastTheEndOfItsTrack) {
    sound->PlayBGM("bgm_starlight", true);
    const double length = Length("bgm_starlight");
    Seconds(length + 1.0);
    EXPECT_TRUE(sound->bgmAudio->isPlaying());
    // The position wraps: after length + 1.0 seconds of playing it stands 1.0 second into the
    // second round.
    EXPECT_NEAR(sound->bgmAudio->time(), 1.0, 0.05);
}

TEST_F(SoundManagerTest, MusicOffStillSetsTheTrackAndMusicOnStartsItFromItsStart) {
    sound->EnableBgm(false);
    // The clip is put on the source although nothing sounds, which gives EnableBgm(true) a track
    // to start.
    sound->PlayBGM("bgm_starlight", true);
    EXPECT_FALSE(sound->bgmAudio->isPlaying());
    ASSERT_TRUE(sound->bgmAudio->clip());
    EXPECT_EQ(sound->bgmAudio->clip()->name(), "bgm_starlight");
    sound->PlayBGM();  // nothing may sound while music is off
    EXPECT_FALSE(sound->bgmAudio->isPlaying());
    // A second passes in silence and must not count as playing time: the track still starts at 0
    // below.
    Seconds(1.0);

    sound->EnableBgm(true);
    EXPECT_TRUE(sound->bgmEnable());
    EXPECT_TRUE(sound->bgmAudio->isPlaying());
    EXPECT_DOUBLE_EQ(sound->bgmAudio->time(), 0.0);
    Seconds(1.5);
    EXPECT_NEAR(sound->bgmAudio->time(), 1.5, 0.02);
}

TEST_F(SoundManagerTest, SwitchingMusicOffStopsItAndOnStartsTheTrackAgain) {
    sound->PlayBGM("bgm_starlight", true);
    Seconds(2.0);
    sound->EnableBgm(false);
    EXPECT_FALSE(sound->bgmAudio->isPlaying());
    sound->EnableBgm(true);
    EXPECT_TRUE(sound->bgmAudio->isPlaying());
    // Off is a stop and not a pause, so the 2.0 seconds already played are forgotten.
    EXPECT_DOUBLE_EQ(sound->bgmAudio->time(), 0.0);
    sound->StopBGM();
    EXPECT_FALSE(sound->bgmAudio->isPlaying());
    // StopBGM leaves the clip on its source, so the call without a name still has something to
    // play.
    sound->PlayBGM();
    EXPECT_TRUE(sound->bgmAudio->isPlaying());
}

TEST_F(SoundManagerTest, AClickSoundPlaysItsClipThroughTheManager) {
    // The component is built from layout data, so the test also covers how its Sound path becomes
    // a clip.
    nlohmann::json layout = {{"name", "Button"},
                             {"components", {{{"type", "ClickSound"}, {"Sound", "Sound/se_click"}}}}};
    engine::Object* button = engine::LoadObjectJson(layout, "test layout");
    ASSERT_TRUE(button);
    auto* click = button->GetComponent<ClickSound>();
    ASSERT_TRUE(click && click->Sound);
    // Compares pointers, not names: the layout and the manager must share one loaded clip.
    EXPECT_EQ(click->Sound, sound->GetClip("se_click"));  // the bank's own clip

    engine::PointerEventData tap;
    click->OnPointerClick(tap);
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 1);
    sound->EnableSfx(false);
    click->OnPointerClick(tap);
    // Zero covers both clicks: the switch cut off the first, and the second was refused.
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 0);

    // Effects go back on first, so the silence below can only come from the null clip.
    sound->EnableSfx(true);
    click->Sound = nullptr;
    click->OnClick();
    EXPECT_EQ(sound->oneShotAudio->playingOneShots(), 0);
}

}  // namespace
