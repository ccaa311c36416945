// Files that come after start: found by the resource index before they are there, fetched on the
// first ask, written whole, and asked for again after a failed download.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/res/LaterFiles.h"
#include "engine/res/Resources.h"

namespace fs = std::filesystem;
using engine::LaterFiles;

namespace {

// A fetcher that holds each request until the test answers it.
struct HeldFetches {
    std::vector<std::pair<std::string, LaterFiles::Done>> asked;
    LaterFiles::Fetcher Fetcher() {
        return [this](const std::string& address, LaterFiles::Done done) { asked.emplace_back(address, std::move(done)); };
    }
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LaterFilesTest : public ::testing::Test {
protected:
    fs::path top;
    LaterFiles& later = LaterFiles::Main();
    HeldFetches fetches;

    void SetUp() override {
        top = fs::temp_directory_path() / ("shardlands-later-files-" + std::to_string(::getpid()));
        fs::remove_all(top);
        fs::create_directories(top / "res/Sound");
        std::ofstream(top / "res/Sound/click.ogg") << "here";
        later.Reset();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(top / "res");
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
    }
    void TearDown() override {
        later.Reset();
        engine::Resources::Main().Reset();
        engine::Log::ClearErrors();
        engine::Log::SetQuiet(false);
        fs::remove_all(top);
    }
    fs::path track() const { return top / "res/Music/track.ogg"; }
};

TEST_F(LaterFilesTest, AListedFileIsFoundBeforeItComesAndWrittenWholeWhenItDoes) {
    later.Add(track(), "later/Music/track.ogg", 5);
    later.SetFetcher(fetches.Fetcher());
    EXPECT_FALSE(engine::Resources::Main().Find("Music/nothing", {".ogg"}));
    auto found = engine::Resources::Main().Find("Music/track", {".ogg"});
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, track());
    EXPECT_TRUE(fetches.asked.empty()) << "finding a file must not download it";

    EXPECT_EQ(later.Request(track()), LaterFiles::State::Coming);
    EXPECT_EQ(later.Request(track()), LaterFiles::State::Coming);
    ASSERT_EQ(fetches.asked.size(), 1u) << "one download however often it is asked for";
    EXPECT_EQ(fetches.asked[0].first, "later/Music/track.ogg");
    EXPECT_EQ(later.pending(), 1u);
    EXPECT_FALSE(fs::exists(track()));

    fetches.asked[0].second(std::string("notes"), "");
    EXPECT_EQ(later.Request(track()), LaterFiles::State::Here);
    EXPECT_EQ(Read(track()), "notes");
    EXPECT_FALSE(fs::exists(track().string() + ".part"));
    EXPECT_EQ(later.pending(), 0u);
    // files that were never listed are the index's business: always here
    EXPECT_EQ(later.Request(top / "res/Sound/click.ogg"), LaterFiles::State::Here);
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
}

TEST_F(LaterFilesTest, AFailedDownloadSaysSoOnceAndTheNextAskTriesAgain) {
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
        std::string error;
        const char* why;  // in the error kept for the file
    };
    const std::vector<Case> cases = {
        {"the server refused", std::nullopt, "HTTP status 404", "HTTP status 404"},
        {"cut short", std::string("not"), "", "got 3 bytes instead of 5"},
        {"no bytes and no reason", std::nullopt, "", "nothing came"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        later.Reset();
        fetches.asked.clear();
        later.Add(track(), "later/Music/track.ogg", 5);
        later.SetFetcher(fetches.Fetcher());
        ASSERT_EQ(later.Request(track()), LaterFiles::State::Coming);
        fetches.asked.back().second(c.bytes, c.error);
        EXPECT_EQ(later.Request(track()), LaterFiles::State::Failed);
        EXPECT_NE(later.LastError(track()).find(c.why), std::string::npos) << later.LastError(track());
        EXPECT_FALSE(fs::exists(track())) << "a bad download leaves no file";
        EXPECT_EQ(later.Request(track()), LaterFiles::State::Coming);
        EXPECT_EQ(fetches.asked.size(), 2u);
        fetches.asked.back().second(std::string("notes"), "");
        EXPECT_EQ(later.Request(track()), LaterFiles::State::Here);
        fs::remove(track());
    }
}

TEST_F(LaterFilesTest, WithoutAFetcherAListedFileFailsAndAnAnswerAfterResetIsIgnored) {
    later.Add(track(), "later/Music/track.ogg");
    EXPECT_EQ(later.Request(track()), LaterFiles::State::Failed);
    EXPECT_FALSE(engine::Log::ErrorLines().empty());

    later.SetFetcher(fetches.Fetcher());
    ASSERT_EQ(later.Request(track()), LaterFiles::State::Coming);
    later.Reset();
    fetches.asked.back().second(std::string("notes"), "");
    EXPECT_FALSE(fs::exists(track())) << "a download from before Reset must not write";
    EXPECT_FALSE(later.IsListed(track()));
}

TEST_F(LaterFilesTest, AListingIsReadAndItsBadEntriesAreNamed) {
    const fs::path listing = top / "later.json";
    std::ofstream(listing) << R"([
        {"file": ")" << track().generic_string() << R"(", "address": "later/Music/track.ogg", "bytes": 5},
        {"file": "/res/x.ogg"},
        {"file": "/res/y.ogg", "address": "y.ogg", "bytes": -1}
    ])";
    std::string error;
    EXPECT_FALSE(later.ReadListing(listing, error));
    EXPECT_NE(error.find("entry 1"), std::string::npos) << error;
    EXPECT_TRUE(later.IsListed(track())) << "the good entry is still taken";
    EXPECT_TRUE(later.IsListed(top / "res/Music/../Music/track.ogg"));
    EXPECT_FALSE(later.IsListed("/res/x.ogg"));
    EXPECT_FALSE(later.IsListed("/res/y.ogg"));

    for (const char* text : {"", "{\"file\": 1}", "[1,"}) {
        std::ofstream(listing, std::ios::trunc) << text;
        error.clear();
        EXPECT_FALSE(later.ReadListing(listing, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    error.clear();
    EXPECT_FALSE(later.ReadListing(top / "none.json", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
