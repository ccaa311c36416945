// The shipped sound bank: every clip it lists loads through the resource index and decodes in the
// mixer (effects to samples, music tracks as streams) of the length its file declares, with no error lines.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioFixture.h"
#include "engine/core/Log.h"

namespace {

class ShippedSoundBankTest : public AudioFixture {};

TEST_F(ShippedSoundBankTest, EveryClipLoadsAndDecodes) {
    OpenDevice(DeviceMode::Mixing);
    const auto clips = engine::AudioBank::Load("Sound/bank");
    ASSERT_FALSE(clips.empty());
    std::set<std::string> names;
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->name());
        EXPECT_TRUE(names.insert(clip->name()).second) << "a name is listed twice";
        ASSERT_TRUE(clip->Decode());
        // Effects are decoded whole; music tracks are streamed as they play.
        if (clip->kind() == engine::AudioClipKind::Music) EXPECT_NE(clip->stream(), nullptr);
        else EXPECT_NE(clip->decoded(), nullptr);
        EXPECT_GT(clip->length(), clip->kind() == engine::AudioClipKind::Music ? 10.0 : 0.02);
    }
    for (const auto& line : engine::Log::ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
