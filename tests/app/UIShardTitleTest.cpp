// The start screen's title: each shard flies in from its scatter and settles exactly in its place;
// the layout's list of shards is read strictly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneFile.h"
#include "engine/ui/UIFixture.h"
#include "src/app/UIShardTitle.h"

namespace {

class UIShardTitleTest : public UIFixture {
protected:
    UIShardTitle* Load(const nlohmann::json& shards) {
        nlohmann::json layout = {{"name", "Title"},
                                 {"components",
                                  {{{"type", "RectTransform"}, {"anchor", {0.5, 0.5}}, {"size", {400, 100}}},
                                   {{"type", "UIShardTitle"}, {"flightSeconds", 1.0}, {"shards", shards}}}}};
        engine::Object* o = engine::LoadObjectJson(layout, "Layouts/Title", canvasObject);
        return o ? o->GetComponent<UIShardTitle>() : nullptr;
    }
};

// One shard: in place at (0,0) (10,0) (0,10), thrown 300 to the right, turned 90 degrees, starting at 0.5 s.
const nlohmann::json kOne = nlohmann::json::parse(R"([[0, 0, 10, 0, 0, 10, "#ff8000", 300, 0, 90, 0.5]])");

TEST_F(UIShardTitleTest, AShardWaitsThenFliesInAndSettlesExactlyInItsPlace) {
    UIShardTitle* title = Load(kOne);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->shards().size(), 1u);
    const UIShardTitle::Shard& s = title->shards()[0];
    EXPECT_EQ(s.colour, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    struct Case {
        float seconds;
        bool visible;
        bool inPlace;
    };
    for (const Case& c : {Case{0.0f, false, false}, Case{0.5f, false, false}, Case{0.9f, true, false}, Case{1.5f, true, true},
                          Case{4.0f, true, true}}) {
        SCOPED_TRACE(c.seconds);
        float alpha = -1.0f;
        const auto p = title->CornersAt(s, c.seconds, &alpha);
        EXPECT_EQ(alpha > 0.0f, c.visible);
        const float off = glm::length(p[0] - s.a) + glm::length(p[1] - s.b) + glm::length(p[2] - s.c);
        if (c.inPlace) EXPECT_LT(off, 1e-3f);
        else EXPECT_GT(off, 10.0f);
    }
    // Before it moves it sits at its scatter: shifted by the offset and turned about its centre.
    const auto start = title->CornersAt(s, 0.0f);
    const glm::vec2 centre = (s.a + s.b + s.c) / 3.0f;
    EXPECT_NEAR(((start[0] + start[1] + start[2]) / 3.0f - centre).x, 300.0f, 1e-3f);
    EXPECT_NEAR(glm::length(start[1] - start[0]), 10.0f, 1e-3f) << "turning keeps its shape";
}

TEST_F(UIShardTitleTest, PlayingRunsOnGameTimeUntilEveryShardHasSettled) {
    UIShardTitle* title = Load(kOne);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->assembled()) << "drawn in place before it plays";
    title->Play();
    EXPECT_FALSE(title->assembled());
    Seconds(1.4);
    EXPECT_FALSE(title->assembled());
    Seconds(0.2);
    EXPECT_TRUE(title->assembled());
}

TEST_F(UIShardTitleTest, AMalformedShardFailsTheLayoutWithAReason) {
    for (const char* bad : {R"([[0, 0, 10, 0, 0, 10, "#ff8000", 300, 0, 90]])",          // one number short
                            R"([[0, 0, 10, 0, 0, 10, "orange", 300, 0, 90, 0.5]])",      // not a colour
                            R"([[0, 0, 10, 0, "x", 10, "#ff8000", 300, 0, 90, 0.5]])",   // not a number
                            R"({"a": 1})"}) {
        SCOPED_TRACE(bad);
        engine::Log::ClearErrors();
        EXPECT_EQ(Load(nlohmann::json::parse(bad)), nullptr);
        ASSERT_FALSE(engine::Log::ErrorLines().empty());
        EXPECT_NE(engine::Log::ErrorLines().front().find("Title"), std::string::npos) << engine::Log::ErrorLines().front();
    }
}

}  // namespace
