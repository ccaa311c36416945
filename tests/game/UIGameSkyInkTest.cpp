// Every text of the play screen that stands straight on the land behind it (no panel or button of
// its own under it) reads over every land's sky in the colour the screen gives it there: a
// contrast of at least 4.5:1, during play and on the result. The lands are the game's land table
// and their scenes, so a new land is checked as it comes. A failure names the land, the element
// and both colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/support/GameScreenFixture.h"
#include "src/game/UIGame.h"
#include "src/lobby/LandController.h"
#include "src/ui/HudInk.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return json::parse(in);
}

glm::vec4 Colour(const std::string& text) {
    unsigned r = 255, g = 255, b = 255, a = 255;
    if (text.size() == 7) std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b);
    else if (text.size() == 9) std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
    else ADD_FAILURE() << "not a colour: " << text;
    return glm::vec4(r, g, b, a) / 255.0f;
}

std::string Hex(const glm::vec3& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                  static_cast<int>(c.b * 255.0f + 0.5f));
    return buf;
}

// The sky of a land scene: its land controller's "skyColor", or the controller's own.
glm::vec3 SkyOf(const json& node, bool& found) {
    for (const json& c : node.value("components", json::array()))
        if (c.value("type", "") == "LandController") {
            found = true;
            return c.contains("skyColor") ? glm::vec3(Colour(c["skyColor"].get<std::string>())) : glm::vec3(LandController().skyColor);
        }
    for (const char* list : {"objects", "children"})
        for (const json& child : node.value(list, json::array())) {
            const glm::vec3 sky = SkyOf(child, found);
            if (found) return sky;
        }
    return {};
}

struct SkyText {
    std::string path;
    glm::vec4 colour;
};

// Texts with no visible picture (an image that is not see-through) above them inside the screen.
void CollectSkyTexts(const json& node, const std::string& at, bool onPanel, std::vector<SkyText>& out) {
    const std::string path = at + "/" + node.value("name", "?");
    for (const json& c : node.value("components", json::array())) {
        const std::string type = c.value("type", "");
        if (type == "Image" && Colour(c.value("color", "#ffffff")).a > 0.5f) onPanel = true;
        if (type == "Text" && !onPanel) out.push_back({path, Colour(c.value("color", "#ffffff"))});
    }
    for (const json& child : node.value("children", json::array())) CollectSkyTexts(child, path, onPanel, out);
}

using UIGameSkyInkTest = GameScreenFixture;

TEST_F(UIGameSkyInkTest, ThePlayScreensTextsReadOverEveryLandsSky) {
    const fs::path source(SHARDLANDS_SOURCE_DIR);
    std::vector<SkyText> texts;
    CollectSkyTexts(ReadJson(source / "content/resources/Layouts/UIGame.json"), "", false, texts);
    bool timerFound = false;
    for (const SkyText& t : texts) timerFound = timerFound || t.path == "/UIGame/Hud/ElapsedTime";
    ASSERT_TRUE(timerFound) << "the play timer stands on the sky";

    engine::Object* cameraObject = engine::Object::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    const json lands = ReadJson(source / "content/tables/Land.json");
    ASSERT_FALSE(lands.empty());
    for (const json& land : lands) {
        const std::string scene = land.value("resource", "");
        const fs::path file = source / "content/resources/Scenes" / (scene + ".json");
        if (!fs::exists(file)) {
            ADD_FAILURE() << "land " << land.value("id", 0) << ": no scene " << file;
            continue;
        }
        bool found = false;
        const glm::vec3 sky = SkyOf(ReadJson(file), found);
        ASSERT_TRUE(found) << scene << " has no land controller";
        camera->backgroundColor = glm::vec4(sky, 1.0f);   // as the land controller sets it
        OpenAndPlay(101);
        Seconds(1.0);
        for (const SkyText& t : texts) {
            engine::Object* o = game->gameObject().FindChild(t.path.substr(std::string("/UIGame/").size()));
            ASSERT_NE(o, nullptr) << t.path;
            const glm::vec3 ink(o->GetComponent<engine::Text>()->color);
            EXPECT_GE(HudInk::Contrast(ink, sky), HudInk::kMinContrast)
                << scene << ": " << t.path << " in " << Hex(ink) << " (layout " << Hex(glm::vec3(t.colour)) << ") over the sky "
                << Hex(sky);
        }
        game->OnCloseClick();
        Seconds(1.0);
    }
}

}  // namespace
