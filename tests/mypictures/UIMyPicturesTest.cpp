// The My pictures screen on its real layout with a big folder: a row for every ready picture but
// cards only near the list's window, cards that follow the list as it scrolls (by code and by a
// finger), the last row reachable, taps on a card that came late, and a finished picture that adds
// its own card and leaves the others as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "collection/CollectionFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/mypictures/PictureLibrary.h"

namespace fs = std::filesystem;

namespace {

const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="150"><rect width="200" height="150" fill="#3b6fd1"/>)"
    R"(<circle cx="100" cy="80" r="45" fill="#ffcf4a"/></svg>)";

class UIMyPicturesTest : public CollectionFixture {
protected:
    fs::path root, folder;

    void SetUp() override {
        CollectionFixture::SetUp();
        if (HasFatalFailure()) return;
        std::random_device rd;
        root = fs::temp_directory_path() / ("shardlands-my-pictures-screen-" + std::to_string(rd()) + std::to_string(rd()));
        folder = root / PictureLibrary::kFolderName;
        fs::create_directories(folder / PictureLibrary::kModelFolder);
        pictures->SetFolder(folder);
    }
    void TearDown() override {
        CollectionFixture::TearDown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static std::string Id(int i) {
        char name[32];
        std::snprintf(name, sizeof name, "pic-%04d.svg", i);
        return name;
    }
    // `count` pictures made already: one model made once, kept for each with its file's stamp.
    void ReadyPictures(int count) {
        std::ofstream(root / "one.svg") << kSvg;
        std::string error;
        ASSERT_TRUE(PictureLibrary::Convert(root / "one.svg", root / "one.gltf", "one", nullptr, &error)) << error;
        for (int i = 0; i < count; ++i) {
            std::ofstream(folder / Id(i)) << kSvg;
            fs::copy_file(root / "one.gltf", folder / PictureLibrary::kModelFolder / (Id(i) + ".gltf"));
            std::ofstream(folder / PictureLibrary::kModelFolder / (Id(i) + ".source")) << PictureLibrary::SourceStamp(folder / Id(i));
        }
    }
    engine::Object* Content() { return pictures->scrollParent.get(); }
    // The list moved so that `row` is at the top of its window (the first two cards give the pitch).
    void ScrollTo(int row) {
        const float pitch = Card(0)->GetComponent<engine::RectTransform>()->anchoredPosition.y -
                            Card(1)->GetComponent<engine::RectTransform>()->anchoredPosition.y;
        Content()->GetComponent<engine::RectTransform>()->anchoredPosition.y = static_cast<float>(row) * pitch;
    }
    engine::RectTransform* Viewport() { return Content()->parent()->GetComponent<engine::RectTransform>(); }
    engine::Object* Card(int row) { return Content()->FindChild("Picture" + std::to_string(row + 1)); }
    std::string NameOn(int row) {
        engine::Object* card = Card(row);
        engine::Object* name = card ? card->FindChild("Name") : nullptr;
        return name && name->GetComponent<engine::Text>() ? name->GetComponent<engine::Text>()->text() : "no card";
    }
    int CardsUnderTheList() {
        int n = 0;
        for (const auto& child : Content()->children())
            if (child->activeSelf() && child->name().rfind("Picture", 0) == 0) ++n;
        return n;
    }
    // The card's rect lies inside the list's window on screen.
    bool InWindow(int row) {
        engine::Object* card = Card(row);
        if (!card) return false;
        Layout();
        const engine::Rect c = card->GetComponent<engine::RectTransform>()->screenRect(), v = Viewport()->screenRect();
        return c.y >= v.y - 0.5f && c.y + c.height <= v.y + v.height + 0.5f;
    }
};

TEST_F(UIMyPicturesTest, ALongListHasARowForEveryPictureAndCardsOnlyNearItsWindow) {
    ReadyPictures(300);
    Open<UIMyPictures>();
    ASSERT_EQ(pictures->shownIds().size(), 300u);
    const int made = CardsUnderTheList();
    EXPECT_GE(made, 4) << "the window shows four cards at least";
    EXPECT_LE(made, 16) << "cards are made for the rows near the window only";
    EXPECT_EQ(NameOn(0), "pic-0000");
    EXPECT_EQ(NameOn(1), "pic-0001");
    EXPECT_TRUE(InWindow(0));
    // The list is as long as all its rows, so the last one can be scrolled to.
    auto* scroll = Content()->parent()->parent()->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0.0f);
    Idle(30);
    EXPECT_EQ(NameOn(299), "pic-0299");
    EXPECT_TRUE(InWindow(299)) << "the last row shows whole at the end of the list";
    EXPECT_EQ(Card(0), nullptr) << "the cards far above went";
    EXPECT_LE(CardsUnderTheList(), 16);
}

TEST_F(UIMyPicturesTest, CardsFollowTheListAndATapOnALateCardPlaysItsPicture) {
    ReadyPictures(120);
    Open<UIMyPictures>();
    ScrollTo(77);
    Idle(20);
    ASSERT_EQ(NameOn(77), "pic-0077");
    EXPECT_TRUE(InWindow(77));
    TapPath("/Canvas/UIMyPictures/List/Viewport/Content/Picture78/PlayButton");
    EXPECT_EQ(game.app.startedPictures, (std::vector<std::string>{Id(77)}));

    // A finger drag of two rows' height upwards (and the fling after it): the rows that come into
    // the window have their cards, without a gap.
    Idle(10);
    const float rowHeight = Card(77)->GetComponent<engine::RectTransform>()->screenRect().height;
    const engine::Rect window = Viewport()->screenRect();
    Drag(window.center(), window.center() + glm::vec2(0.0f, rowHeight * 2.0f), 12);
    Idle(90);
    Layout();
    std::vector<int> seen;
    for (int row = 0; row < 120; ++row) {
        engine::Object* card = Card(row);
        if (!card) continue;
        const engine::Rect c = card->GetComponent<engine::RectTransform>()->screenRect();
        if (c.yMax() > window.y && c.y < window.yMax()) seen.push_back(row);
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_GE(seen.front(), 79) << "the list moved on by two rows at least";
    EXPECT_EQ(seen.back() - seen.front() + 1, static_cast<int>(seen.size())) << "no row in the window lacks its card";
    for (int row : seen) EXPECT_EQ(NameOn(row), Id(row).substr(0, 8)) << "row " << row;
}

TEST_F(UIMyPicturesTest, AFinishedPictureAddsItsOwnCardAndKeepsTheOthers) {
    ReadyPictures(4);
    Open<UIMyPictures>();
    ASSERT_EQ(CardsUnderTheList(), 4);
    std::set<engine::Object*> before;
    for (int row = 0; row < 4; ++row) before.insert(Card(row));
    // A new picture sorts between the first and the second.
    std::ofstream(folder / "pic-0000b.svg") << kSvg;
    pictures->Rescan();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pictures->Library().busy() && std::chrono::steady_clock::now() < deadline) {
        Idle(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(pictures->Library().busy());
    Idle(2);
    ASSERT_EQ(pictures->shownIds().size(), 5u);
    EXPECT_EQ(NameOn(1), "pic-0000b");
    EXPECT_EQ(NameOn(2), "pic-0001") << "the rows below moved down one";
    std::set<engine::Object*> after;
    for (int row = 0; row < 5; ++row) after.insert(Card(row));
    EXPECT_EQ(after.size(), 5u);
    EXPECT_EQ(after.count(Card(1)), 1u);
    after.erase(Card(1));
    EXPECT_EQ(after, before) << "the cards that were there are the same objects";
}

}  // namespace
