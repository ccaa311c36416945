#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"

namespace {

struct Parsed {
    bool ok = false;
    engine::AppOptions options;
    std::string error;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "shardlands");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    p.ok = engine::ParseAppOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

TEST(AppOptionsTest, AValueFollowsAfterASpaceOrAnEqualsSign) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
        std::string dataDir, script;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {{"--size", "540x960"}, 540, 960, "", "", {}},
        {{"--size=540x960"}, 540, 960, "", "", {}},
        {{"--data-dir=/tmp/a=b"}, 0, 0, "/tmp/a=b", "", {}},           // only the first '=' splits
        {{"--script=-", "--headless"}, 0, 0, "", "-", {}},
        {{"--lang=Ru"}, 0, 0, "", "", {"--lang", "Ru"}},
        {{"--lang", "Ru"}, 0, 0, "", "", {"--lang", "Ru"}},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        ASSERT_TRUE(p.ok) << c.args[0] << ": " << p.error;
        EXPECT_EQ(p.options.width, c.width) << c.args[0];
        EXPECT_EQ(p.options.height, c.height) << c.args[0];
        EXPECT_EQ(p.options.dataDir, c.dataDir) << c.args[0];
        EXPECT_EQ(p.options.scriptFile, c.script) << c.args[0];
        EXPECT_EQ(p.options.extra, c.extra) << c.args[0];
    }
}

TEST(AppOptionsTest, HelpAndVersionGoWithOtherOptionsButNotWithMistakes) {
    struct Case {
        std::vector<std::string> args;
        bool ok, help, version;
        std::string error;
    };
    const Case cases[] = {
        {{"--version"}, true, false, true, ""},
        {{"--version", "--lang", "Kr", "--size=540x960"}, true, false, true, ""},
        {{"--headless", "--version"}, true, false, true, ""},          // nothing runs, so no script is needed
        {{"--help"}, true, true, false, ""},
        {{"-h", "--verbose"}, true, true, false, ""},
        {{"--version", "--bogus"}, false, false, true, "unknown option --bogus"},
        {{"--version=2"}, false, false, false, "--version takes no value"},
        {{"--size"}, false, false, false, "--size needs a value"},
        {{"--size=big"}, false, false, false, "--size takes WIDTHxHEIGHT"},
        {{"--data-dir="}, false, false, false, "--data-dir needs the path of a folder"},
        {{"shardlands:a", "stray"}, false, false, false, "unexpected argument \"stray\""},   // one link at a time
        {{"--headless"}, false, false, false, "--headless needs --script FILE"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.ok, c.ok) << c.args[0] << ": " << p.error;
        if (c.ok) {
            EXPECT_EQ(p.options.showHelp, c.help) << c.args[0];
            EXPECT_EQ(p.options.showVersion, c.version) << c.args[0];
        } else {
            EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
        }
    }
}

TEST(AppOptionsTest, TheHelpDescribesEveryOptionTheParserTakes) {
    const std::string usage = engine::AppUsage();
    for (const char* option : {"--help", "--version", "--lang", "--size", "--fullscreen", "--data-dir", "--verbose",
                               "--script", "--headless", "--demo", "--preview", "--edit-puzzle"}) {
        const auto at = usage.find(std::string("  ") + option);
        ASSERT_NE(at, std::string::npos) << option;
        const std::string line = usage.substr(at, usage.find('\n', at) - at);
        EXPECT_GT(line.size(), std::string(option).size() + 24) << "no description: " << line;
        // Every option named in the help is one the parser knows.
        std::vector<std::string> args{option};
        if (line.find(" DIR") != std::string::npos || line.find(" FILE") != std::string::npos ||
            line.find(" WxH") != std::string::npos || line.find(" LANG") != std::string::npos ||
            line.find(" NAME") != std::string::npos || line.find(" MODEL") != std::string::npos)
            args.push_back(line.find(" WxH") != std::string::npos ? "540x960" : "-");
        args.push_back("--version");
        const Parsed p = Parse(args);
        EXPECT_TRUE(p.ok) << option << ": " << p.error;
    }
}

}  // namespace
