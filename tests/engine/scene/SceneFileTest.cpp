/*
 * Tests building object trees from JSON layout files and loading whole scenes in the background.
 * Each case writes its files into a temporary folder that serves as a resource root, loads them by
 * path without the extension, and inspects the tree or the error log. Spinner is the component the
 * files name; it reads numbers, text, a colour and references to other objects. Scene loads need
 * frames to pass before their result can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Layers.h"
#include "engine/support/EngineFixture.h"

using engine::Object;

namespace {

class Spinner : public engine::Component {
    SHARDLANDS_COMPONENT(Spinner)
public:
    float speed = 0;
    std::string label;
    glm::vec4 colour{0};
    engine::Ref<Object> target;
    engine::Ref<Spinner> partner;
    // Set in Awake, so a case can tell whether the reference was filled by then.
    bool targetSeenInAwake = false;
    void LoadFields(const engine::SceneReader& r) override {
        speed = r.Float("speed", 1.0f);
        label = r.String("label");
        colour = r.Vec4("colour", colour);
        // The field itself is handed over, because the object it names may stand later in the
        // file, as the child Face does in the first case.
        r.ObjectRef("target", target);
        r.ComponentRef("partner", partner);
    }

protected:
    void Awake() override { targetSeenInAwake = static_cast<bool>(target); }
};
// Makes the type known by name to the loader; a name that is not registered gives the "unknown
// component type" error.
SHARDLANDS_REGISTER_COMPONENT(Spinner)

class SceneFileTest : public EngineFixture {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        EngineFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("scenefile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Scenes");
        std::filesystem::create_directories(dir / "Layouts");
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(dir);
    }
    void TearDown() override {
        // The root is dropped before its folder is deleted, and the base teardown comes last.
        engine::Resources::Main().Reset();
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next load. The subfolder must exist already, as a stream that fails to open does not throw
    // by default.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

TEST_F(SceneFileTest, BuildsTreeWithComponentsFieldsAndReferences) {
    // "@Face" is found from the card itself and "@/Card/Face" from the root. partner names an
    // object too, but receives the Spinner on it.
    Write("Layouts/Card.json", R"({"name": "Card", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [{"type": "Spinner", "speed": 2.5, "label": "hi", "colour": "#ff000080",
                      "target": "@Face", "partner": "@/Card/Face"}],
      "children": [{"name": "Face", "active": false, "components": [{"type": "Spinner"}]}]})");
    Object* card = engine::LoadObjectFile("Layouts/Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->layer(), engine::Layers::NameToLayer("UI"));
    EXPECT_FLOAT_EQ(card->transform().localPosition().y, 2.0f);
    auto* s = card->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->label, "hi");
    // The last two hex digits are alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(s->colour.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(s->target.get(), card->FindChild("Face"));
    EXPECT_EQ(s->partner.get(), card->FindChild("Face")->GetComponent<Spinner>());
    EXPECT_TRUE(s->targetSeenInAwake);  // references are in place before Awake
    // Face is inactive, yet FindChild and both references still reach it.
    EXPECT_FALSE(card->FindChild("Face")->activeSelf());
}

TEST_F(SceneFileTest, IncludeBringsAnotherFilesTreeWithOverrides) {
    Write("Layouts/Cell.json", R"({"name": "Cell", "children": [{"name": "Icon"}]})");
    Write("Layouts/List.json", R"({"name": "List", "children": [
        {"include": "Layouts/Cell", "name": "Cell1", "position": [0, 10, 0]},
        {"include": "Layouts/Cell", "name": "Cell2"}]})");
    Object* list = engine::LoadObjectFile("Layouts/List");
    ASSERT_NE(list, nullptr);
    // The name given beside "include" replaces the included root's own name Cell, while its
    // children come along unchanged.
    ASSERT_NE(list->FindChild("Cell1/Icon"), nullptr);
    EXPECT_FLOAT_EQ(list->FindChild("Cell1")->transform().localPosition().y, 10.0f);
    EXPECT_NE(list->FindChild("Cell2/Icon"), nullptr);
}

TEST_F(SceneFileTest, BrokenFilesGiveAnErrorNamingFileAndElementAndBuildNothing) {
    struct Case { const char* text; const char* expect; } cases[] = {
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]})", "/A/B: unknown component type NoSuchThing"},
        {R"({"name": "A", "components": [{"type": "Spinner", "speed": "fast"}]})", "/A [Spinner]: 'speed' must be a number"},
        {R"({"name": "A", "components": [{"type": "Spinner", "target": "@Nope"}]})", "reference \"@Nope\" not found"},
        {R"({"name": "A", "layer": "Nowhere"})", "/A: unknown layer"},
        {R"({"name": "A", "position": [1, 2]})", "'position' must be [x, y, z]"},
        {R"({"name": "A", )", "not valid JSON"},
    };
    for (auto& c : cases) {
        engine::Log::ClearErrors();
        // Every case overwrites the same file, so the loader has to read it afresh on each call.
        Write("Layouts/Bad.json", c.text);
        EXPECT_EQ(engine::LoadObjectFile("Layouts/Bad"), nullptr);
        // Stops here if the count is wrong, since the first line is read next.
        ASSERT_EQ(engine::Log::ErrorLines().size(), 1u) << c.text;
        const std::string& line = engine::Log::ErrorLines()[0];
        EXPECT_NE(line.find("Bad.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.expect), std::string::npos) << line;
        EXPECT_EQ(engine.scenes().Find("A"), nullptr) << "a failed load leaves nothing behind";
    }
    engine::Log::ClearErrors();
    EXPECT_EQ(engine::LoadObjectFile("Layouts/Missing"), nullptr);
    // at() throws on an empty log, so a missing error line fails the test instead of reading past
    // the end.
    EXPECT_NE(engine::Log::ErrorLines().at(0).find("Layouts/Missing: file not found"), std::string::npos);
}

TEST_F(SceneFileTest, AdditiveSceneLoadCompletesInALaterFrame) {
    Write("Scenes/Land_Test.json", R"({"objects": [{"name": "Ground"}, {"name": "Prince", "tag": "Prince"}]})");
    auto op = engine.scenes().LoadSceneAsync("Land_Test");
    EXPECT_FALSE(op->isDone);
    // Stays -1 if the callback never runs.
    int completedAt = -1;
    // Can be set after the request, because the load does not finish before a later frame.
    op->completed = [&](engine::AsyncOperation&) { completedAt = static_cast<int>(engine.time().frameCount); };
    Frames(1);
    EXPECT_FALSE(op->isDone);  // requested before frame 1: built at the start of frame 2
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(completedAt, 2);
    engine::Scene* s = engine.scenes().GetSceneByName("Land_Test");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetRootObjects().size(), 2u);
    EXPECT_NE(&engine.scenes().activeScene(), s);  // additive: the active scene stays
    EXPECT_TRUE(engine.scenes().SetActiveScene(*s));
    EXPECT_EQ(engine.scenes().FindWithTag("Prince")->name(), "Prince");
}

TEST_F(SceneFileTest, AMissingSceneFailsWithAnErrorAndIsNotLoaded) {
    auto op = engine.scenes().LoadSceneAsync("Nowhere");
    Frames(2);
    // A failed load counts as done too, so callers have to look at failed as well.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(engine.scenes().GetSceneByName("Nowhere"), nullptr);
    EXPECT_FALSE(engine::Log::ErrorLines().empty());
}

TEST_F(SceneFileTest, SurvivorsOutliveUnloadedScenes) {
    Write("Scenes/S.json", R"({"objects": [{"name": "Keep"}, {"name": "Lose"}]})");
    engine.scenes().LoadSceneAsync("S");
    Frames(2);
    engine::Scene* s = engine.scenes().GetSceneByName("S");
    ASSERT_NE(s, nullptr);
    // Handles are taken before the unload, because they can still be asked afterwards whether
    // their objects live.
    engine::Ref<Object> keep(s->FindRoot("Keep")), lose(s->FindRoot("Lose"));
    // Must come before the unload, which destroys the roots that are not marked.
    engine.scenes().MarkSurvivor(*keep);
    engine.scenes().UnloadScene(*s);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(lose);
}

}  // namespace
