// The bank listing: good entries become named clips in listing order; every bad entry is one
// logged error and is left out, and a bad listing gives no clips at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioBank.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/audio/AudioFixture.h"

namespace {

namespace fs = std::filesystem;

// The temporary folder holds only the listing. The sounds that the listings name are found through
// the resource roots already in place, so the folder is added beside those roots and does not
// replace them.
class AudioBankTest : public AudioFixture {
protected:
    fs::path dir;

    void SetUp() override {
        AudioFixture::SetUp();
        OpenDevice(DeviceMode::Silent);
        dir = fs::temp_directory_path() / ("shardlands_audio_bank_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Test");
        engine::Resources::Main().AddRoot(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        AudioFixture::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed before Load reads it. Opening
    // it truncates, so a second call in one test replaces the earlier listing.
    std::vector<std::shared_ptr<engine::AudioClip>> LoadListing(const std::string& json) {
        std::ofstream(dir / "Test" / "bank.json") << json;
        return engine::AudioBank::Load("Test/bank");
    }
};

// The name is independent of the file name, as with Success and se_success. The third entry has no
// kind and comes out as an effect.
TEST_F(AudioBankTest, EntriesBecomeNamedClipsInListingOrder) {
    auto clips = LoadListing(R"([
        {"name": "Success", "file": "Sound/se_success", "kind": "effect"},
        {"name": "track", "file": "Music/bgm_starlight", "kind": "music"},
        {"name": "click", "file": "Sound/se_click"}
    ])");
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]->name(), "Success");
    EXPECT_EQ(clips[0]->kind(), engine::AudioClipKind::Effect);
    EXPECT_EQ(clips[1]->name(), "track");
    EXPECT_EQ(clips[1]->kind(), engine::AudioClipKind::Music);
    EXPECT_EQ(clips[2]->kind(), engine::AudioClipKind::Effect);
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

// Seven of the nine entries are bad: name missing, name empty, file missing, file not a string,
// unknown kind, no such sound, and not an object. The good ones stand first and last, which shows
// that loading goes on past the bad ones.
TEST_F(AudioBankTest, EachBadEntryIsOneErrorAndTheRestStays) {
    auto clips = LoadListing(R"([
        {"name": "ok", "file": "Sound/se_click"},
        {"file": "Sound/se_click"},
        {"name": "", "file": "Sound/se_click"},
        {"name": "nofile"},
        {"name": "number", "file": 3},
        {"name": "odd", "file": "Sound/se_click", "kind": "ambient"},
        {"name": "gone", "file": "Sound/not_there"},
        "just text",
        {"name": "ok2", "file": "Sound/se_exit"}
    ])");
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name(), "ok");
    EXPECT_EQ(clips[1]->name(), "ok2");
    EXPECT_EQ(engine::Log::ErrorLines().size(), 7u);
}

// The first case is cut off in the middle of an entry. The second is valid JSON, but its top level
// is an object, so even its well-formed entry is not taken.
TEST_F(AudioBankTest, ABadListingGivesNoClips) {
    const struct {
        const char* name;
        const char* json;
    } cases[] = {
        {"not JSON", "[{\"name\": "},
        {"not a list", R"({"name": "ok", "file": "Sound/se_click"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearErrors();
        EXPECT_TRUE(LoadListing(c.json).empty());
        EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
    }
    // The last case of the loop left its own error behind, so the log is cleared before the
    // listing that does not exist is counted.
    engine::Log::ClearErrors();
    EXPECT_TRUE(engine::AudioBank::Load("Test/no_bank").empty());
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
}

}  // namespace
