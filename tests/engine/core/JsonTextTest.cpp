// JSON from files and from outside the game is read with a nesting limit: a text nested deeper
// than any of the game's formats is refused while it is read, instead of crashing the game later
// when the value is copied or written out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/JsonText.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"

namespace {

std::string Nested(int levels, const std::string& inner = "1") {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST(JsonTextTest, NestingIsCountedOutsideStringsOnly) {
    struct Case {
        const char* name;
        std::string text;
        size_t tooDeepAt;   // npos: accepted at a limit of 3
    };
    const size_t npos = std::string_view::npos;
    const std::vector<Case> cases = {
        {"flat value", "5", npos},
        {"three levels", "[{\"a\":[1]}]", npos},
        {"four levels", "[{\"a\":[[1]]}]", 7},
        {"brackets inside a string", "[\"[[[[{{{{\"]", npos},
        {"escaped quote keeps the string open", "[\"\\\"[[[[\"]", npos},
        {"escaped backslash closes the string", "[\"\\\\\",[[[1]]]]", 8},
        {"siblings do not add up", "[[[1]],[[2]],[[3]]]", npos},
        {"closing more than opened", "]]][[[1]]]", npos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::JsonTooDeepAt(c.text, 3), c.tooDeepAt);
    }
}

TEST(JsonTextTest, ParseRefusesTooDeepTextsWithAParseError) {
    EXPECT_EQ(engine::ParseJson(Nested(engine::kJsonMaxDepth)).size(), 1u);
    for (int levels : {engine::kJsonMaxDepth + 1, 100'000}) {
        SCOPED_TRACE(levels);
        try {
            engine::ParseJson<nlohmann::ordered_json>("{\"a\":" + Nested(levels) + "}");
            ADD_FAILURE() << "a text nested " << levels << " levels deep was read";
        } catch (const nlohmann::json::parse_error& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos) << e.what();
            EXPECT_EQ(e.byte, static_cast<size_t>(engine::kJsonMaxDepth) + 5u);
        }
        EXPECT_TRUE(engine::ParseJsonOrDiscarded(Nested(levels)).is_discarded());
    }
    EXPECT_THROW(engine::ParseJson("[1,"), nlohmann::json::parse_error);
    EXPECT_TRUE(engine::ParseJsonOrDiscarded("[1,").is_discarded());
}

// A preferences file nested 100,000 levels deep reads as empty preferences, and the next change
// writes a sound file.
TEST(JsonTextTest, ADeepPreferencesFileReadsAsEmpty) {
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("shardlands-prefs-" + std::to_string(rd()));
    engine::Paths::SetDataDir(dir);
    std::ofstream(engine::Paths::PreferencesFile()) << "{\"isSound\":1,\"x\":" << Nested(100'000) << "}";
    engine::Prefs::Reload();
    EXPECT_FALSE(engine::Prefs::HasKey("isSound"));
    engine::Prefs::SetInt("isBgm", 2);
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetInt("isBgm"), 2);
    std::filesystem::remove_all(dir);
    engine::Prefs::Reload();
}

// Names and texts that arrive as bytes become the nearest valid text: valid UTF-8 as it is, a
// stray Latin-1 letter as that letter, anything else U+FFFD; the result always dumps as JSON.
TEST(JsonTextTest, BytesBecomeTheNearestValidText) {
    struct Case {
        std::string bytes, text;
        bool valid;
    };
    const Case cases[] = {
        {"Urlaub-K\xc3\xb6ln", "Urlaub-K\xc3\xb6ln", true},
        {"Urlaub-K\xf6ln", "Urlaub-K\xc3\xb6ln", false},                       // Latin-1, as old cameras write it
        {"\xe3\x81\x82\xe3\x81", "\xe3\x81\x82\xc3\xa3\xef\xbf\xbd", false},   // cut-off sequence
        {"\xc0\xaf", "\xc3\x80\xc2\xaf", false},                              // overlong "/": two Latin-1 letters
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xef\xbf\xbd", false},                // a surrogate
        {"\xf4\x90\x80\x80", "\xc3\xb4\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", false},   // past U+10FFFF
        {"\xf0\x9f\x8c\x8a wave", "\xf0\x9f\x8c\x8a wave", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(engine::IsValidUtf8(c.bytes), c.valid);
        const std::string text = engine::NearestUtf8(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(engine::IsValidUtf8(text));
        EXPECT_NO_THROW((void)nlohmann::json(text).dump());
    }
}

}  // namespace
