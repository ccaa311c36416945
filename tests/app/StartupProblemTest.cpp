#include <gtest/gtest.h>

#include "src/app/StartupProblem.h"

namespace {

TEST(StartupProblemTest, TheBoxSpeaksOnlyLanguagesItsFontCanDraw) {
    struct Case {
        const char* lang;
        const char* shown;
    };
    const Case cases[] = {{"De", "De"}, {"Fr", "Fr"}, {"Es", "Es"}, {"En", "En"},
                          {"Ru", "En"}, {"Kr", "En"}, {"Jp", "En"}, {"Th", "En"}, {"Tr", "En"}, {"Vn", "En"}};
    for (const Case& c : cases) EXPECT_EQ(StartupProblem::Language({"--lang", c.lang}), c.shown) << c.lang;
}

TEST(StartupProblemTest, EveryProblemNamesWhatIsWrongEvenWithoutTheGamesTexts) {
    // No resources here: the built-in English texts, with the detail in them.
    using K = StartupProblem::Kind;
    EXPECT_NE(StartupProblem::Message(K::DataFolder, "/home/ana/.local/share/Velomar/Shardlands", "En")
                  .find("/home/ana/.local/share/Velomar/Shardlands"), std::string::npos);
    EXPECT_NE(StartupProblem::Message(K::Content, "Table/Stage", "De").find("(Table/Stage). Reinstall"), std::string::npos);
    EXPECT_NE(StartupProblem::Message(K::NoOpenGl, "", "En").find("OpenGL 3.3"), std::string::npos);
    EXPECT_NE(StartupProblem::Message(K::SecondGame, "/data", "En").find("already using /data"), std::string::npos);
    EXPECT_EQ(StartupProblem::Title("En"), "Shardlands cannot start");
}

TEST(StartupProblemTest, LongMessagesAreBrokenAtSpacesAndKeepEveryWord) {
    const std::string text = "The game cannot save in /a/very/long/path/that/is/longer/than/the/line/itself/Velomar/Shardlands now.";
    const std::string wrapped = StartupProblem::Wrapped(text, 30);
    std::string joined = wrapped;
    for (char& ch : joined)
        if (ch == '\n') ch = ' ';
    EXPECT_EQ(joined, text);
    EXPECT_EQ(wrapped, "The game cannot save in\n/a/very/long/path/that/is/longer/than/the/line/itself/Velomar/Shardlands\nnow.");
    EXPECT_EQ(StartupProblem::Wrapped("short", 30), "short");
}

}  // namespace
