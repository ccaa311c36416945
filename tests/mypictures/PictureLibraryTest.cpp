// The player's own pictures folder: what a scan finds, the models made on the library's worker
// thread (one per file, polled from the test's thread), a file that cannot be read reported by
// name once, a changed file made again, a restart that makes nothing twice, and the copy and the
// removal of pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "src/mypictures/PictureLibrary.h"
#include "tools/picture/RasterImage.h"

namespace fs = std::filesystem;

namespace {

const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="150"><rect width="200" height="150" fill="#3b6fd1"/>)"
    R"(<circle cx="100" cy="80" r="45" fill="#ffcf4a"/><polygon points="0,150 70,60 140,150" fill="#2e7d4f"/></svg>)";

class PictureLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        std::random_device rd;
        m_Root = fs::temp_directory_path() / ("shardlands-mypictures-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_Root / "MyPictures");
        m_Folder = m_Root / "MyPictures";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }

    static void WriteText(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    // A photo-like picture: a gradient with a disc on it.
    static void WritePng(const fs::path& file, int w, int h) {
        picture::RasterImage image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = x - w * 0.5f, dy = y - h * 0.5f;
                const bool disc = dx * dx + dy * dy < (h * 0.3f) * (h * 0.3f);
                image.At(x, y) = disc ? glm::vec4(0.9f, 0.3f, 0.2f, 1.0f)
                                      : glm::vec4(float(x) / w, 0.5f, float(y) / h, 1.0f);
            }
        ASSERT_TRUE(image.SavePng(file));
    }

    // Polls as the game's frames do until nothing is being made (at most a minute of real time);
    // every event is counted per picture.
    void Settle(PictureLibrary& library) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            for (auto& e : library.Poll()) {
                ++m_Events[e.id];
                if (!e.ok) m_Errors[e.id] = e.error;
            }
            if (!library.busy()) return;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the pictures were still being made";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    static MyPicture::State StateOf(const PictureLibrary& library, const std::string& id) {
        const MyPicture* p = library.Find(id);
        return p ? p->state : MyPicture::State::Waiting;
    }

    fs::path m_Root, m_Folder;
    std::map<std::string, int> m_Events;
    std::map<std::string, std::string> m_Errors;
};

TEST_F(PictureLibraryTest, AScanMakesEveryPictureOnceAndNamesTheOneThatCannotBeRead) {
    WriteText(m_Folder / "sky.svg", kSvg);
    WritePng(m_Folder / "Photo.PNG", 96, 64);
    WriteText(m_Folder / "broken.jpg", "\xff\xd8\xff not really a photo");
    WriteText(m_Folder / "notes.txt", "not a picture");
    WriteText(m_Folder / ".hidden.png", "hidden");
    fs::create_directories(m_Folder / "folder.png");

    PictureLibrary library(m_Folder);
    library.Scan();
    library.Scan();   // a second scan while the first conversions run queues nothing again
    ASSERT_EQ(library.pictures().size(), 3u);
    EXPECT_EQ(library.pictures()[0].id, "Photo.PNG");   // in name order
    EXPECT_EQ(library.pictures()[1].id, "broken.jpg");
    EXPECT_EQ(library.pictures()[2].id, "sky.svg");
    EXPECT_TRUE(library.busy());
    Settle(library);

    EXPECT_EQ(m_Events, (std::map<std::string, int>{{"Photo.PNG", 1}, {"broken.jpg", 1}, {"sky.svg", 1}}));
    EXPECT_EQ(StateOf(library, "sky.svg"), MyPicture::State::Ready);
    EXPECT_EQ(StateOf(library, "Photo.PNG"), MyPicture::State::Ready);
    EXPECT_EQ(StateOf(library, "broken.jpg"), MyPicture::State::Failed);
    ASSERT_TRUE(m_Errors.count("broken.jpg"));
    EXPECT_NE(m_Errors["broken.jpg"].find("JPEG"), std::string::npos) << m_Errors["broken.jpg"];
    for (const char* id : {"sky.svg", "Photo.PNG"}) {
        SCOPED_TRACE(id);
        const auto model = engine::PictureModel::LoadFile(m_Folder / ".models" / (std::string(id) + ".gltf"));
        ASSERT_TRUE(model.has_value());
        EXPECT_GT(model->triangles.size(), 20u);
        EXPECT_LE(model->triangles.size(), static_cast<size_t>(PictureLibrary::kTriangles));
    }
    EXPECT_FALSE(fs::exists(m_Folder / ".models" / "broken.jpg.gltf"));

    // The failed file is not tried again until it changes.
    library.Scan();
    EXPECT_FALSE(library.busy());
    Settle(library);
    EXPECT_EQ(m_Events["broken.jpg"], 1);
}

TEST_F(PictureLibraryTest, ARestartMakesNothingAgainAndAChangedFileIsMadeAgain) {
    WriteText(m_Folder / "sky.svg", kSvg);
    WritePng(m_Folder / "photo.png", 96, 64);
    {
        PictureLibrary first(m_Folder);
        first.Scan();
        Settle(first);
    }
    m_Events.clear();
    const auto made = fs::last_write_time(m_Folder / ".models" / "sky.svg.gltf");

    PictureLibrary second(m_Folder);
    second.Scan();
    EXPECT_FALSE(second.busy());
    EXPECT_EQ(StateOf(second, "sky.svg"), MyPicture::State::Ready);
    EXPECT_EQ(StateOf(second, "photo.png"), MyPicture::State::Ready);

    WritePng(m_Folder / "photo.png", 120, 80);   // another picture under the same name
    second.Scan();
    EXPECT_EQ(StateOf(second, "photo.png"), MyPicture::State::Waiting);
    Settle(second);
    EXPECT_EQ(m_Events, (std::map<std::string, int>{{"photo.png", 1}}));
    EXPECT_EQ(StateOf(second, "photo.png"), MyPicture::State::Ready);
    EXPECT_EQ(fs::last_write_time(m_Folder / ".models" / "sky.svg.gltf"), made);

    // A file taken out of the folder leaves the list at the next scan.
    fs::remove(m_Folder / "sky.svg");
    second.Scan();
    EXPECT_EQ(second.Find("sky.svg"), nullptr);
}

TEST_F(PictureLibraryTest, ImportCopiesAPictureUnderAFreeName) {
    const fs::path outside = m_Root / "elsewhere";
    fs::create_directories(outside);
    WriteText(outside / "sky.svg", kSvg);
    WriteText(outside / "script.sh", "#!/bin/sh\necho hi\n");
    WriteText(m_Folder / "sky.svg", kSvg);

    PictureLibrary library(m_Folder);
    library.Scan();
    std::string error;
    EXPECT_EQ(library.Import(outside / "sky.svg", &error), std::optional<std::string>("sky (2).svg")) << error;
    EXPECT_EQ(library.Import(outside / "sky.svg", &error), std::optional<std::string>("sky (3).svg")) << error;
    EXPECT_TRUE(fs::exists(outside / "sky.svg"));   // the dropped file stays where it was

    const struct {
        fs::path file;
        const char* reason;
    } refused[] = {{outside / "script.sh", "only PNG, JPEG and SVG"}, {outside / "missing.png", "not a file"}, {outside, "not a file"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file.string());
        error.clear();
        EXPECT_FALSE(library.Import(r.file, &error).has_value());
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(m_Folder / "script.sh"));
    Settle(library);
    EXPECT_EQ(StateOf(library, "sky (3).svg"), MyPicture::State::Ready);
    EXPECT_EQ(library.pictures().size(), 3u);
}

TEST_F(PictureLibraryTest, RemoveDeletesThePictureAndItsModel) {
    WriteText(m_Folder / "sky.svg", kSvg);
    PictureLibrary library(m_Folder);
    library.Scan();
    Settle(library);
    ASSERT_TRUE(fs::exists(m_Folder / ".models" / "sky.svg.gltf"));
    std::string error;
    EXPECT_TRUE(library.Remove("sky.svg", &error)) << error;
    EXPECT_FALSE(fs::exists(m_Folder / "sky.svg"));
    EXPECT_FALSE(fs::exists(m_Folder / ".models" / "sky.svg.gltf"));
    EXPECT_FALSE(fs::exists(m_Folder / ".models" / "sky.svg.source"));
    EXPECT_EQ(library.Find("sky.svg"), nullptr);
    // Only a picture of the folder can be removed: a name that leads out of it is refused.
    WriteText(m_Root / "keep.png", "x");
    EXPECT_FALSE(library.Remove("../keep.png", &error));
    EXPECT_TRUE(fs::exists(m_Root / "keep.png"));
}

// File names that are not UTF-8, as old cameras and zip files leave them: the picture is made,
// shown under the nearest valid name, played and removed by its own name; nothing is thrown on
// the worker.
TEST_F(PictureLibraryTest, ANameThatIsNotUtf8IsMadeShownAndRemoved) {
    const std::string names[] = {"Urlaub-K\xf6ln.png", "\xff\xfe.svg", "caf\xc3.png"};
    WritePng(m_Folder / names[0], 96, 64);
    WriteText(m_Folder / names[1], kSvg);
    WritePng(m_Folder / names[2], 96, 64);
    PictureLibrary library(m_Folder);
    library.Scan();
    Settle(library);
    for (const std::string& id : names) {
        SCOPED_TRACE(engine::NearestUtf8(id));
        EXPECT_EQ(StateOf(library, id), MyPicture::State::Ready) << m_Errors[id];
        EXPECT_TRUE(engine::IsValidUtf8(PictureLibrary::DisplayName(id)));
    }
    EXPECT_EQ(PictureLibrary::DisplayName(names[0]), "Urlaub-K\xc3\xb6ln");
    std::string error;
    EXPECT_TRUE(library.Remove(names[0], &error)) << error;
    EXPECT_FALSE(fs::exists(m_Folder / names[0]));
}

}  // namespace

namespace {

// A page has no threads: the same library on a worker that runs only when the frames give it
// time. Nothing is made between frames, each frame's slice stays short, and the models are the
// ones a thread makes.
TEST_F(PictureLibraryTest, OnAWorkerSlicedAcrossFramesThePicturesComeOutAsOnAThread) {
    WritePng(m_Folder / "photo.png", 320, 240);
    WriteText(m_Folder / "drawing.svg", kSvg);
    {
        PictureLibrary threaded(m_Folder);
        threaded.Scan();
        Settle(threaded);
    }
    std::map<std::string, std::string> madeOnAThread;
    for (const char* id : {"photo.png", "drawing.svg"}) {
        std::ifstream in(m_Folder / ".models" / (std::string(id) + ".gltf"), std::ios::binary);
        madeOnAThread[id] = std::string(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(madeOnAThread[id].empty()) << id;
    }
    fs::remove_all(m_Folder / ".models");
    m_Events.clear();

    auto owned = std::make_unique<engine::SlicedWorker>();
    engine::SlicedWorker* worker = owned.get();
    PictureLibrary sliced(m_Folder, std::move(owned));
    sliced.Scan();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sliced.pending(), 2) << "nothing is made between frames";
    EXPECT_TRUE(sliced.Poll().empty());

    int frames = 0;
    float lastProgress = 0.0f;
    bool progressMoved = false;
    while (sliced.busy() && frames < 100000) {
        worker->RunFor(0.002);
        ++frames;
        for (auto& e : sliced.Poll()) {
            ++m_Events[e.id];
            EXPECT_TRUE(e.ok) << e.id << ": " << e.error;
        }
        if (sliced.progress() > lastProgress) progressMoved = true;
        lastProgress = sliced.progress();
    }
    EXPECT_FALSE(sliced.busy());
    EXPECT_GT(frames, 10) << "the work is spread over frames, not done in one";
    EXPECT_TRUE(progressMoved);
    EXPECT_EQ(m_Events["photo.png"], 1);
    EXPECT_EQ(m_Events["drawing.svg"], 1);
    for (const auto& [id, model] : madeOnAThread) {
        std::ifstream in(m_Folder / ".models" / (id + ".gltf"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), model) << id << " differs from the thread's";
        EXPECT_EQ(StateOf(sliced, id), MyPicture::State::Ready);
    }
}

}  // namespace
