// The log: what reaches the console at each level with and without --verbose, and that every
// line reaches the log file and the kept lines whatever the console shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace {

// The log's settings and kept lines are static and outlive a test. TearDown runs even after a
// failed ASSERT, so one test's verbose flag or log file can't carry over into the next.
class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Log::SetVerbose(false);
        engine::Log::SetFile({});
        engine::Log::ClearErrors();
    }
};

TEST_F(LogTest, OrdinaryLinesReachTheConsoleOnlyWhenVerbose) {
    struct Case {
        engine::Log::Level level;
        bool verbose;
        bool printed;
    };
    // Only one combination is held back from the console: an Info line without verbose.
    const Case cases[] = {
        {engine::Log::Level::Info, false, false},   {engine::Log::Level::Info, true, true},
        {engine::Log::Level::Warning, false, true}, {engine::Log::Level::Warning, true, true},
        {engine::Log::Level::Error, false, true},   {engine::Log::Level::Error, true, true},
    };
    for (const Case& c : cases) {
        // Also empties the kept lines that AllLines returns. Without it the size check below would
        // fail from the second case on.
        engine::Log::ClearErrors();
        engine::Log::SetVerbose(c.verbose);
        testing::internal::CaptureStderr();
        switch (c.level) {
            case engine::Log::Level::Info: engine::Log::Info("hint free"); break;
            case engine::Log::Level::Warning: engine::Log::Warning("hint free"); break;
            case engine::Log::Level::Error: engine::Log::Error("hint free"); break;
        }
        const std::string console = testing::internal::GetCapturedStderr();
        const int level = static_cast<int>(c.level);
        EXPECT_EQ(console.find("hint free") != std::string::npos, c.printed) << "level " << level << " verbose " << c.verbose;
        // Checked for every case, so a line hidden from the console must still be kept, and kept
        // without a level prefix.
        ASSERT_EQ(engine::Log::AllLines().size(), 1u) << "level " << level;
        EXPECT_EQ(engine::Log::AllLines()[0], "hint free");
    }
}

TEST_F(LogTest, EveryLineGoesToTheLogFileWithItsLevel) {
    const auto path = std::filesystem::temp_directory_path() / "shardlands-log-test.log";
    std::filesystem::remove(path);
    ASSERT_TRUE(engine::Log::SetFile(path));
    // The capture only keeps these lines out of the test's own output; its text is thrown away.
    testing::internal::CaptureStderr();
    engine::Log::Info("locale null");
    engine::Log::Warning("odd");
    engine::Log::Error("broken");
    testing::internal::GetCapturedStderr();
    // The log file is still set at this point, so each line must already have been flushed for
    // this second stream to see it.
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Warnings and errors carry their level as a prefix, while Info lines are written bare.
    EXPECT_EQ(text, "locale null\nwarning: odd\nerror: broken\n");
    // A new file replaces the old one.
    ASSERT_TRUE(engine::Log::SetFile(path));
    // Quiet holds back console output only. The line logged under it must still reach the file, as
    // the comparison below shows.
    engine::Log::SetQuiet(true);
    engine::Log::Info("second run");
    engine::Log::SetQuiet(false);
    std::ifstream again(path);
    const std::string second((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    // The whole text is compared, so anything left from the first run would fail here.
    EXPECT_EQ(second, "second run\n");
    engine::Log::SetFile({});
    std::filesystem::remove(path);
}

TEST_F(LogTest, TheCommandLineTakesVerbose) {
    struct Case {
        std::vector<std::string> args;
        bool verbose;
    };
    // The last case puts the flag among options that take values, such as --script with "-", so it
    // must be recognised at any position without upsetting its neighbours.
    const Case cases[] = {{{"shardlands"}, false}, {{"shardlands", "--verbose"}, true}, {{"shardlands", "--headless", "--verbose", "--script", "-", "--lang", "Jp"}, true}};
    for (const Case& c : cases) {
        std::vector<char*> argv;
        // The parser takes a main-style array of char*, hence the const_cast. The pointers lead
        // into the strings of c.args, which outlive the call.
        for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        engine::AppOptions options;
        std::string error;
        ASSERT_TRUE(engine::ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
        EXPECT_EQ(options.verbose, c.verbose) << c.args.size();
        // extra holds the arguments handed on to the game, so a flag the engine has used must not
        // show up there.
        for (const auto& e : options.extra) EXPECT_NE(e, "--verbose") << "not passed on to the game";
    }
}

}  // namespace
