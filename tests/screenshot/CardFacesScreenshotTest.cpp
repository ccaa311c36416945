// The lobby's stage cards wear the equipped card: the real game under Xvfb opens the lobby of a
// player with one stage solved (its card face up) and one not (face down), for three different
// equipped cards and at two window sizes, and the pixels on each stage card are compared with the
// card's own pictures. Where the stage cards are comes from the game's state output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include "support/GameShot.h"

namespace {

namespace fs = std::filesystem;

using Picture = gameshot::Image;

// The mean colour over a part of the picture given in fractions of its size, (0, 0) at the
// bottom left.
glm::vec3 Mean(const Picture& p, glm::vec2 from, glm::vec2 to) {
    glm::dvec3 sum(0.0);
    long count = 0;
    for (int y = static_cast<int>(from.y * p.height); y < static_cast<int>(to.y * p.height); ++y)
        for (int x = static_cast<int>(from.x * p.width); x < static_cast<int>(to.x * p.width); ++x) {
            sum += glm::dvec3(p.At(x, y));
            ++count;
        }
    return count ? glm::vec3(sum / static_cast<double>(count)) : glm::vec3(-1.0f);
}

struct ShotRun {
    int card;
    int width, height;
};

// A band down the left side of a stage card: clear of the number, the coin pill, the stars and
// the stage's picture, so only the card's own picture shows there.
constexpr glm::vec2 kBandFrom{0.05f, 0.30f}, kBandTo{0.16f, 0.62f};

std::string Player(int card) {
    return R"({"userInfo":{"coin":100},"tutorial":{"state":"End"},"attendanceEvent":{"receiveTime":"now-2h"},)"
           R"("cardCollection":{"cards":{"1":{"id":1,"getParam":0},")" + std::to_string(card) + R"(":{"id":)" + std::to_string(card) +
           R"(,"getParam":9}},"equippedCard":)" + std::to_string(card) +
           R"(},"playStage":{"curLandId":1,"openLands":{"1":{"id":1}},"stages":{"1":{"id":1,"pc":30,"pt":8,"st":3}}}})";
}

class CardFacesScreenshot : public ::testing::TestWithParam<ShotRun> {};

TEST_P(CardFacesScreenshot, StageCardsWearTheEquippedCard) {
    const ShotRun run = GetParam();
    const std::string name = "card" + std::to_string(run.card) + "_" + std::to_string(run.width);
    const fs::path dir = fs::path(SHARDLANDS_SHOT_DIR) / "cards" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << "player " << Player(run.card) << "\nwait 1\ntapxy " << run.width / 2 << " " << run.height / 2
                                      << "\nwait 1\ntapxy " << run.width / 2 << " " << run.height / 2 << "\nwait 8\nscreenshot "
                                      << (dir / "lobby.png").string() << "\nstate " << (dir / "state.json").string() << "\nquit\n";
    const std::string size = std::to_string(run.width) + "x" + std::to_string(run.height);
    const std::string arguments = "--lang En --size " + size + " --data-dir " + gameshot::Quoted(dir / "data") + " --script " +
                                  gameshot::Quoted(dir / "script.txt");
    ASSERT_EQ(gameshot::RunGame(arguments, dir / "log.txt", size), 0) << "the game did not run: see " << (dir / "log.txt").string();

    Picture shot;
    ASSERT_TRUE(shot.Load(dir / "lobby.png"));
    EXPECT_EQ(shot.width, run.width);
    std::ifstream stateFile(dir / "state.json");
    const nlohmann::json state = nlohmann::json::parse(stateFile, nullptr, false);
    ASSERT_TRUE(state.contains("collection")) << "no collection state in " << (dir / "state.json").string();
    const nlohmann::json& rects = state["collection"]["lobbyCardRects"];
    ASSERT_TRUE(rects.is_array() && rects.size() == 2) << rects.dump();

    char id[8];
    std::snprintf(id, sizeof id, "%02d", run.card);
    // Stage 1 is solved (face up), stage 2 is not (face down).
    const struct {
        const char* picture;
        const nlohmann::json& rect;
    } sides[] = {{"front_", rects[0]}, {"back_", rects[1]}};
    for (const auto& side : sides) {
        SCOPED_TRACE(std::string(side.picture) + id + " at " + side.rect.dump());
        Picture card;
        ASSERT_TRUE(card.Load(fs::path(SHARDLANDS_CONTENT_RESOURCES) / "Card" / (std::string(side.picture) + id + ".png")));
        const glm::vec2 lo(side.rect[0].get<float>(), side.rect[1].get<float>()), hi(side.rect[2].get<float>(), side.rect[3].get<float>());
        const glm::vec2 size2 = hi - lo;
        ASSERT_GT(size2.x, 50.0f);
        const glm::vec2 from = (lo + kBandFrom * size2) / glm::vec2(shot.width, shot.height);
        const glm::vec2 to = (lo + kBandTo * size2) / glm::vec2(shot.width, shot.height);
        const glm::vec3 onScreen = Mean(shot, from, to);
        const glm::vec3 expected = Mean(card, kBandFrom, kBandTo);
        const glm::vec3 d = glm::abs(onScreen - expected);
        EXPECT_LT(std::max(d.x, std::max(d.y, d.z)), 14.0f)
            << "screen " << onScreen.x << "," << onScreen.y << "," << onScreen.z << " picture " << expected.x << "," << expected.y << ","
            << expected.z;
    }
}

// Three different cards; the last at half the reference size, where the pictures are drawn at half scale.
INSTANTIATE_TEST_SUITE_P(Cards, CardFacesScreenshot, ::testing::Values(ShotRun{1, 1080, 1920}, ShotRun{4, 1080, 1920}, ShotRun{6, 540, 960}),
                         [](const ::testing::TestParamInfo<ShotRun>& p) { return "Card" + std::to_string(p.param.card) + "At" + std::to_string(p.param.width); });

// A face's light middle, where the stage's picture sits, ends at the card's inner frame: down the
// card's left and right rims the card's own colour shows, so a face-up stage card never looks like a
// card laid on a wider light block.
TEST(CardFacePictures, TheLightMiddleEndsInsideTheFrame) {
    for (int card = 1; card <= 8; ++card) {
        char name[24];  // room for any int, as the optimiser checks
        std::snprintf(name, sizeof name, "front_%02d.png", card);
        SCOPED_TRACE(name);
        Picture face;
        ASSERT_TRUE(face.Load(fs::path(SHARDLANDS_CONTENT_RESOURCES) / "Card" / name));
        const glm::vec3 middle = Mean(face, {0.3f, 0.4f}, {0.7f, 0.6f});
        for (const auto& [from, to] : {std::pair{0.003f, 0.012f}, std::pair{0.988f, 0.997f}}) {
            const glm::vec3 rim = Mean(face, {from, 0.4f}, {to, 0.6f});
            const glm::vec3 d = glm::abs(rim - middle);
            EXPECT_GT(d.x + d.y + d.z, 40.0f) << "the rim at x " << from << " has the middle's colour: " << rim.x << "," << rim.y << ","
                                              << rim.z;
        }
    }
}

}  // namespace
