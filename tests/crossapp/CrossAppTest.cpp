// The cross-promotion against a real web server on 127.0.0.1: the list and the icons, the icon
// cache and its versions, the list screen's rows and blocks, and everything a hostile list can
// say (bad file ids, wrong types, huge answers, slow answers).
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include <stb_image_write.h>

#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"
#include "platform/apps/IAppLauncher.h"
#include "src/crossapp/AppData.h"
#include "src/crossapp/CrossAppManager.h"
#include "src/crossapp/Edit.h"
#include "src/crossapp/UIPortraitController.h"

namespace {

using CrossApp::CrossAppManager;
// Ids take part in paths and preference keys, so their form is checked. Each constant here is 33
// characters long, for example "LIST-" (5), ten digits and the 18 letters a to r. Changing the
// length turns them into ids the file-id check refuses.
const std::string kListId = "LIST-0123456789abcdefghijklmnopqr";   // file ids: 33 characters
const std::string kIconA = "ICON-A0123456789abcdefghijklmnopq";
const std::string kIconB = "ICON-B0123456789abcdefghijklmnopq";
const std::string kOwn = "com.velomar.shardlands";

// Returns the bytes of a side x side PNG in which every pixel is (red, 255, 255, 255). PNG loses
// nothing, so the red value works as a label: a test can tell the served picture from the cached
// one by reading back one pixel.
std::string Png(int side, unsigned char red) {
    std::vector<unsigned char> rgba(static_cast<size_t>(side) * side * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
    std::string out;
    // The writer hands over the encoded bytes through a callback, and the context pointer is the
    // output string, so no temporary file is needed. The last argument is the length of a row in
    // bytes, four per pixel.
    stbi_write_png_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }, &out, side,
                           side, 4, rgba.data(), side * 4);
    return out;
}

// Builds a list with a featured app whose icon is kIconA. The normals text goes in unquoted and
// unchecked, so a test can also pass something that is no array, such as "{}", to get a list of
// the wrong shape.
std::string List(int ver, const std::string& normals = "[]") {
    return R"({"ver":)" + std::to_string(ver) + R"(,"mainData":{"package":"com.velomar.other","title":"Other","desc":"An other game","icon":")" +
           kIconA + R"(","iconLocalFileName":"other"},"normalDatas":)" + normals + "}";
}

// One entry for the list's normalDatas. The title repeats the package, so a row's title shows
// which entry filled it.
std::string Normal(const std::string& package, const std::string& icon, bool isNew = false) {
    return R"({"package":")" + package + R"(","title":")" + package + R"(","icon":")" + icon + R"(","iconLocalFileName":"x","newUpdate":)" +
           (isNew ? "true" : "false") + "}";
}

// Files by id, each with a delay; counts the requests per id.
class FileServer {
public:
    struct File {
        std::string body;
        int delayMs = 0;
    };
    // The handler runs on the server's own threads while the test thread calls Put and Hits, so
    // both maps are touched only under the mutex.
    FileServer() {
        server.Get(R"(/f/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            File file;
            {
                std::lock_guard<std::mutex> lock(mutex);
                const std::string id = req.matches[1];
                // Counted before the lookup, so a request that ends in a 404 counts too. Tests
                // rely on this to see that a failed list was asked for twice.
                ++hits[id];
                auto it = files.find(id);
                if (it == files.end()) {
                    res.status = 404;
                    return;
                }
                // The file is copied out so that the lock can be released before the delay.
                // Sleeping with the lock held would block Hits and Put on the test thread for as
                // long as the slow answer takes.
                file = it->second;
            }
            if (file.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(file.delayMs));
            res.set_content(file.body, "application/octet-stream");
        });
        // Binding comes before the thread starts, so the port is known by the time Prefix is
        // called. The constructor then waits until the server runs, so a test's first request
        // finds it listening.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping the server makes listen_after_bind return, which lets the join finish. The join
    // must happen here: destroying a thread that is still joinable ends the whole program.
    ~FileServer() {
        server.stop();
        thread.join();
    }
    // A second Put under the same id replaces the body and the delay but leaves the request count
    // as it was.
    void Put(const std::string& id, std::string body, int delayMs = 0) {
        std::lock_guard<std::mutex> lock(mutex);
        files[id] = {std::move(body), delayMs};
    }
    // Gives 0 for an id nobody asked for; the lookup adds that entry to the map, which is why the
    // method is not const.
    int Hits(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex);
        return hits[id];
    }
    // Ends in a slash because the id is appended directly: the route "/f/(.+)" captures what
    // follows as the id.
    std::string Prefix() const { return "http://127.0.0.1:" + std::to_string(port) + "/f/"; }

private:
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, File> files;
    std::map<std::string, int> hits;
    int port = 0;
};

class CrossAppTest : public EngineFixture {
protected:
    // Being a member of the fixture, the server is made anew for each test, so files and request
    // counts start empty.
    FileServer web;
    std::filesystem::path dataDir;
    CrossAppManager* manager = nullptr;
    platform::FakeAppLauncher* launcher = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test programs running side by side apart. The data folder sits one
        // level below the folder the test owns, so a file written just outside the data folder
        // still lands where the test can find and remove it.
        dataDir = std::filesystem::temp_directory_path() / ("crossapp-" + std::to_string(::getpid())) / "data";
        std::filesystem::remove_all(dataDir.parent_path());
        engine::Paths::SetDataDir(dataDir);
        // Comes after the data folder is set, so that the preferences belong to the new, empty
        // folder and not to the one used before.
        engine::Prefs::Reload();
        platform::Platform::UseFakes();
        auto fake = std::make_unique<platform::FakeAppLauncher>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        // Tests use it to set the installed packages and to read what was launched or opened.
        launcher = fake.get();
        platform::Platform::SetLauncher(std::move(fake));
        // Any instance left from before is forgotten first, so that the manager created next
        // becomes the one instance() returns; the assertion below holds the fixture to that.
        CrossAppManager::ForgetInstance();
        manager = engine::Object::Create("CrossAppManager")->AddComponent<CrossAppManager>();
        ASSERT_EQ(CrossAppManager::instance(), manager);
        manager->SetBuildType(CrossAppManager::BuildType::NetworkLive);
        manager->UrlPrefix = web.Prefix();
        manager->InfoFieldId = kListId;
        manager->appIdentifier = kOwn;
        manager->storePagePrefix = "https://store.example/app?id=";
        // Kept well below the 5 seconds FramesUntil waits, so a request that times out still
        // reports its failure while the test is looking.
        manager->timeoutSeconds = 1.0;
    }
    // Works back from the manager to the files, and leaves the base fixture for last because the
    // manager is an object of the engine it tears down.
    void TearDown() override {
        CrossAppManager::ForgetInstance();
        platform::Platform::UseFakes();
        std::filesystem::remove_all(dataDir.parent_path());
        EngineFixture::TearDown();
    }
    // Steps frames (the downloads run in real time) until the condition holds; false after 5 s.
    bool FramesUntil(const std::function<bool()>& done) {
        // 500 rounds of 10 ms make the 5 seconds, plus whatever the frames themselves take. The
        // condition is tested before the first frame, so something already true costs no frame,
        // and once more after the last one.
        for (int i = 0; i < 500; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    // Asks for the list and waits for the answer. A callback that never comes fails the test and
    // counts as false, so a caller can't mistake silence for success.
    bool Request() {
        std::optional<bool> answer;
        manager->RequestAppData([&](bool ok) { answer = ok; });
        EXPECT_TRUE(FramesUntil([&] { return answer.has_value(); }));
        return answer.value_or(false);
    }
    // The icon's answer: nullopt when no callback came within a few frames.
    std::optional<bool> Icon(const std::string& id) {
        std::optional<bool> answer;
        // True needs both the ok flag and a texture; ok with a null texture is recorded as false.
        manager->CoRequestImage(id, [&](bool ok, std::shared_ptr<engine::Texture> t) { answer = ok && t; });
        // The first wait ends at the answer or at the first request that reaches the server, and
        // the second then gives that download its own 5 seconds. With neither an answer nor a
        // request both waits run out, so a nullopt result takes about ten seconds.
        FramesUntil([&] { return answer.has_value() || web.Hits(id) > 0; });
        FramesUntil([&] { return answer.has_value(); });
        return answer;
    }
    // Puts an icon in the cache as if it had been downloaded at list version ver: the bytes in the
    // icon's file and the version under "ca_icon_" plus the id. The stream is a temporary, so the
    // file is closed before the version is set.
    void Cache(const std::string& id, const std::string& bytes, int ver) {
        std::filesystem::create_directories(manager->IconFile(id).parent_path());
        std::ofstream(manager->IconFile(id), std::ios::binary) << bytes;
        engine::Prefs::SetInt(std::string("ca_icon_") + id, ver);
    }
    // Red of the first pixel, or -1 when the file does not load, a value no real pixel can have.
    static int RedOf(const std::filesystem::path& file) {
        auto t = engine::Texture::FromFile(file);
        return t ? t->pixels()[0] : -1;
    }
};

// The server's icon has red 200 and the cached one red 10. No request for the icon and a red of 10
// in the file together show that the cached copy was used and left alone.
TEST_F(CrossAppTest, AnIconCachedAtTheListsVersionLoadsFromTheFile) {
    web.Put(kListId, List(5));
    web.Put(kIconA, Png(8, 200));
    ASSERT_TRUE(Request());
    EXPECT_EQ(engine::Prefs::GetInt("appversion1234"), 5);
    Cache(kIconA, Png(8, 10), 5);
    EXPECT_EQ(Icon(kIconA), std::optional<bool>(true));
    EXPECT_EQ(web.Hits(kIconA), 0);
    EXPECT_EQ(RedOf(manager->IconFile(kIconA)), 10);
}

// The icon is cached at version 5 and the list says 6, so the copy is out of date. After the
// download the stored version is 6, equal to the list's, and the second call causes no further
// request.
TEST_F(CrossAppTest, ANewerListDownloadsTheIconAgainAndRecordsItsVersion) {
    web.Put(kListId, List(6));
    web.Put(kIconA, Png(8, 200));
    Cache(kIconA, Png(8, 10), 5);
    ASSERT_TRUE(Request());
    EXPECT_EQ(Icon(kIconA), std::optional<bool>(true));
    EXPECT_EQ(web.Hits(kIconA), 1);
    EXPECT_EQ(engine::Prefs::GetInt("ca_icon_" + kIconA), 6);
    EXPECT_EQ(engine::Prefs::GetInt("appversion1234"), 6);
    EXPECT_EQ(RedOf(manager->IconFile(kIconA)), 200) << "the new icon replaced the cached one";
    EXPECT_EQ(Icon(kIconA), std::optional<bool>(true));
    EXPECT_EQ(web.Hits(kIconA), 1) << "now it comes from the cache";
}

// A list that changes from visit to visit leaves only its own icons in the cache: the icons of
// earlier lists go with their version marks; files that are not the cache's own stay.
TEST_F(CrossAppTest, TheIconCacheKeepsOnlyTheCurrentListsIcons) {
    const std::string kIconOld = "ICON-O0123456789abcdefghijklmnopq";
    Cache(kIconA, Png(8, 10), 1);
    Cache(kIconB, Png(8, 20), 1);
    Cache(kIconOld, Png(8, 30), 1);
    const auto folder = manager->IconFile(kIconA).parent_path();
    std::ofstream(folder / (kIconOld + ".png.tmp-abc123")) << "cut off";
    std::ofstream(folder / "notes.txt") << "the player's";
    web.Put(kListId, List(2, "[" + Normal("com.velomar.b", kIconB) + "]"));
    ASSERT_TRUE(Request());
    EXPECT_TRUE(std::filesystem::exists(manager->IconFile(kIconA))) << "the featured app's icon";
    EXPECT_TRUE(std::filesystem::exists(manager->IconFile(kIconB)));
    EXPECT_FALSE(std::filesystem::exists(manager->IconFile(kIconOld)));
    EXPECT_FALSE(std::filesystem::exists(folder / (kIconOld + ".png.tmp-abc123")));
    EXPECT_FALSE(engine::Prefs::HasKey("ca_icon_" + kIconOld));
    EXPECT_TRUE(engine::Prefs::HasKey("ca_icon_" + kIconB));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

TEST_F(CrossAppTest, ASecondRequestInTheRunAnswersAtOnceWithoutTheNetwork) {
    web.Put(kListId, List(3));
    ASSERT_TRUE(Request());
    bool answered = false;
    // No frame is stepped between this call and the check, so the callback has to run inside
    // RequestAppData itself.
    manager->RequestAppData([&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered) << "answered before any frame";
    EXPECT_EQ(web.Hits(kListId), 1);
    EXPECT_EQ(manager->requestsStarted(), 1);
}

// The server starts without a list, so the first request gets a 404. A failure must not be
// remembered as an answer: the second request goes to the network again, hence two hits.
TEST_F(CrossAppTest, AFailedListIsAskedForAgainOnTheNextRequest) {
    EXPECT_FALSE(Request());   // 404
    web.Put(kListId, List(2));
    EXPECT_TRUE(Request());
    EXPECT_EQ(web.Hits(kListId), 2);
}

// The cached version matches the list's, so the file counts as current although it holds no
// picture. The server has a good icon ready, which makes the zero hits meaningful: a broken file
// does not lead to a download.
TEST_F(CrossAppTest, AnIconFileThatDoesNotDecodeGivesNoCallbackAndNoDownload) {
    web.Put(kListId, List(4));
    web.Put(kIconA, Png(8, 200));
    ASSERT_TRUE(Request());
    Cache(kIconA, "not a picture at all", 4);
    EXPECT_EQ(Icon(kIconA), std::nullopt);
    EXPECT_EQ(web.Hits(kIconA), 0);
}

TEST_F(CrossAppTest, ADownloadThatIsNoPictureIsNotKept) {
    web.Put(kListId, List(4));
    // The server sends this with a success status, so only decoding the body can show that it is
    // no picture. Neither the file nor the version may remain, or the cache would look current.
    web.Put(kIconA, "<html>sign in first</html>");
    ASSERT_TRUE(Request());
    EXPECT_EQ(Icon(kIconA), std::optional<bool>(false));
    EXPECT_FALSE(std::filesystem::exists(manager->IconFile(kIconA)));
    EXPECT_FALSE(engine::Prefs::HasKey("ca_icon_" + kIconA));
}

TEST_F(CrossAppTest, FileIdsThatAreNoFileIdsReadAndWriteNothing) {
    web.Put(kListId, List(4));
    ASSERT_TRUE(Request());
    const std::string forty(40, 'a');
    // The third id has the right length, 30 characters plus "/..", so a check of the length alone
    // would let it through. The others fail by length, the 40 letters being too long.
    for (const std::string& id : {std::string("../../x"), forty, std::string("ICON-A0123456789abcdefghijklmn/.."), std::string("")}) {
        // The picture is stored under the bad id, and the zero count below shows that no request
        // for it arrived.
        web.Put(id, Png(8, 1));
        EXPECT_EQ(Icon(id), std::optional<bool>(false)) << id;
        EXPECT_EQ(web.Hits(id), 0) << id;
    }
    // Nothing was written anywhere under the test's folder but the preferences.
    std::vector<std::string> files;
    // The walk starts one level above the data folder and names files relative to it, so a file
    // that got out would show up with a leading "..".
    for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir.parent_path()))
        if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), dataDir).string());
    for (const auto& f : files) EXPECT_TRUE(f == "prefs.json" || f.rfind(".lock", 0) == 0) << f;
}

TEST_F(CrossAppTest, StartAppLaunchesAnInstalledAppAndOpensTheStoreOtherwise) {
    launcher->installed = {"com.velomar.installed"};
    web.Put(kListId, List(4, "[" + Normal("com.velomar.installed", kIconB) + "," + Normal("com.velomar.missing", kIconB) + "]"));
    ASSERT_TRUE(Request());
    ASSERT_NE(manager->GetAppData("com.velomar.installed"), nullptr);
    EXPECT_TRUE(manager->GetAppData("com.velomar.installed")->installed());
    EXPECT_FALSE(manager->GetAppData("com.velomar.missing")->installed());
    bool installed = false;
    manager->StartApp("com.velomar.installed", installed);
    EXPECT_TRUE(installed);
    manager->StartApp("com.velomar.missing", installed);
    EXPECT_FALSE(installed);
    // StartApp reports through its second argument, which still holds the value of the call
    // before; each check therefore depends on StartApp setting it again.
    manager->StartApp("com.velomar.nowhere", installed);   // not listed, not installed: logged, nothing opens
    EXPECT_FALSE(installed);
    manager->StartApp("bad id; rm -rf", installed);
    EXPECT_FALSE(installed);
    // The lists are compared whole, so they also prove that the unlisted package and the malformed
    // one neither launched nor opened anything.
    EXPECT_EQ(launcher->launched, std::vector<std::string>{"com.velomar.installed"});
    EXPECT_EQ(launcher->opened, std::vector<std::string>{"https://store.example/app?id=com.velomar.missing"});
}

// ---- the list screen ----

class CrossAppScreenTest : public CrossAppTest {
protected:
    CrossApp::UIPortraitController* list = nullptr;
    std::vector<std::pair<CrossApp::Log, std::string>> logs;

    // Builds by hand the object tree that the list screen expects and wires its fields: the
    // featured block, the list with one row as its template, and the no-network block. The manager
    // already exists, as the base SetUp runs first.
    void SetUp() override {
        CrossAppTest::SetUp();
        engine::Object* root = engine::Object::Create("List");
        root->AddComponent<engine::RectTransform>();
        list = root->AddComponent<CrossApp::UIPortraitController>();
        list->onLog = [this](CrossApp::Log log, const std::string& text) { logs.emplace_back(log, text); };
        engine::Object* main = Child(root, "Main");
        list->mainRoot = engine::Ref<engine::Object>(main);
        list->mainBtn = main->AddComponent<engine::Button>();
        list->mainIcon = Child(main, "Icon")->AddComponent<engine::Image>();
        list->mainTitle = Child(main, "Title")->AddComponent<engine::Text>();
        list->mainDesc = Child(main, "Desc")->AddComponent<engine::Text>();
        engine::Object* normal = Child(root, "Normal");
        list->normalRoot = engine::Ref<engine::Object>(normal);
        engine::Object* content = Child(normal, "Content");
        list->listParent = engine::Ref<engine::Object>(content);
        engine::Object* row = Child(content, "Row");
        auto* r = row->AddComponent<CrossApp::UINormalData>();
        r->clickBtn = row->AddComponent<engine::Button>();
        r->Icon = Child(row, "Icon")->AddComponent<engine::Image>();
        r->title = Child(row, "Title")->AddComponent<engine::Text>();
        r->download = engine::Ref<engine::Object>(Child(row, "Download"));
        r->installed = engine::Ref<engine::Object>(Child(row, "Installed"));
        r->newUpdate = engine::Ref<engine::Object>(Child(row, "New"));
        // The template is hidden and is not one of the rows that Rows() returns, so the counts in
        // the tests are those of the filled rows alone.
        row->SetActive(false);
        list->appDataPrefab = engine::Ref<CrossApp::UINormalData>(r);
        list->noNetwork = engine::Ref<engine::Object>(Child(root, "NoNetwork"));
    }
    static engine::Object* Child(engine::Object* parent, const char* name) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->AddComponent<engine::RectTransform>();
        return o;
    }
    // Expects logs to be empty on entry. With an older entry present the wait would end at once
    // and the result could be that of an earlier request.
    bool Shown() {
        list->RequestAppData();
        return FramesUntil([&] { return !logs.empty(); }) && logs.back().second == "success";
    }
};

TEST_F(CrossAppScreenTest, RowsForEveryOtherAppWithTheirMarksOnceTheirIconsArrive) {
    launcher->installed = {"com.velomar.b"};
    // Four entries give three rows, because the second carries the game's own package. The icon id
    // of the last is well formed with its 33 characters but is not on the server, so its download
    // ends in a 404.
    web.Put(kListId, List(7, "[" + Normal("com.velomar.a", kIconB, true) + "," + Normal(kOwn, kIconB) + "," + Normal("com.velomar.b", kIconB) +
                                 "," + Normal("com.velomar.c", "ICON-C-never-arrives-0123456789ab") + "]"));
    web.Put(kIconA, Png(16, 90));
    web.Put(kIconB, Png(16, 50));
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(list->mainRoot->activeSelf());
    EXPECT_TRUE(list->normalRoot->activeSelf());
    EXPECT_FALSE(list->noNetwork->activeSelf());
    EXPECT_EQ(list->mainTitle->text(), "Other");
    EXPECT_EQ(list->mainDesc->text(), "An other game");
    auto rows = list->Rows();
    ASSERT_EQ(rows.size(), 3u) << "the game's own package has no row";
    EXPECT_EQ(rows[0]->package, "com.velomar.a");
    EXPECT_EQ(rows[1]->package, "com.velomar.b");
    EXPECT_EQ(rows[2]->package, "com.velomar.c");
    // Filling the list and receiving the icons are separate steps: the rows exist as soon as the
    // list is in, but each becomes active later, with its icon. Checking without the wait would
    // depend on the speed of the downloads.
    ASSERT_TRUE(FramesUntil([&] { return rows[0]->gameObject().activeSelf() && rows[1]->gameObject().activeSelf(); }));
    ASSERT_TRUE(FramesUntil([&] { return list->mainIcon->color.r == 1.0f; }));
    EXPECT_FALSE(rows[2]->gameObject().activeSelf()) << "a row whose icon never arrives stays hidden";
    EXPECT_TRUE(rows[0]->newUpdate->activeSelf());
    EXPECT_TRUE(rows[0]->download->activeSelf());
    EXPECT_FALSE(rows[0]->installed->activeSelf());
    EXPECT_FALSE(rows[1]->newUpdate->activeSelf());
    EXPECT_TRUE(rows[1]->installed->activeSelf());
    EXPECT_FALSE(rows[1]->download->activeSelf());
    EXPECT_EQ(rows[0]->title->text(), "com.velomar.a");

    // A touch on a row starts the app or opens its store page; the featured one likewise.
    rows[1]->clickBtn->onClick.Invoke();
    rows[0]->clickBtn->onClick.Invoke();
    list->mainBtn->onClick.Invoke();
    EXPECT_EQ(launcher->launched, std::vector<std::string>{"com.velomar.b"});
    EXPECT_EQ(launcher->opened, std::vector<std::string>{"https://store.example/app?id=com.velomar.a"});
    // Entry 0 is the "success" of the request and the three clicks follow in the order they were
    // made, so indices 1 to 3 need at least four entries.
    ASSERT_GE(logs.size(), 4u);
    EXPECT_EQ(logs[1], std::make_pair(CrossApp::Log::ClickNI, std::string("com.velomar.b")));
    EXPECT_EQ(logs[2], std::make_pair(CrossApp::Log::ClickNG, std::string("com.velomar.a")));
    EXPECT_EQ(logs[3], std::make_pair(CrossApp::Log::ClickMG, std::string("com.velomar.other")));

    // Filling the screen again replaces the rows.
    list->RequestAppData();
    // Three and not six: the old rows are gone. No frames are needed before the check, as a second
    // request in the same run is answered at once.
    EXPECT_EQ(list->Rows().size(), 3u);
}

// The game is never offered to itself: a list that names only this game (as its featured app or a
// row) offers nothing, shows neither block and says so, so the popup can be the quit question alone.
TEST_F(CrossAppScreenTest, AListOfOnlyThisGameOffersNothing) {
    std::vector<bool> listed;
    list->onListed = [&listed](bool anything) { listed.push_back(anything); };
    struct Case {
        const char* what;
        std::string normals;
        bool anything;
    } cases[] = {
        {"only the game, featured", "[]", false},
        {"the game featured and as a row", "[" + Normal(kOwn, kIconB) + "]", false},
        {"the game featured, another app as a row", "[" + Normal("com.velomar.a", kIconB) + "]", true},
    };
    bool first = true;
    for (const Case& c : cases) {
        listed.clear();
        const std::string text = R"({"ver":1,"mainData":{"package":")" + kOwn + R"(","title":"Shardlands","desc":"","icon":")" + kIconA +
                                 R"(","iconLocalFileName":"shardlands"},"normalDatas":)" + c.normals + "}";
        // The first list comes from the network; the manager keeps it, so the next ones replace it.
        if (first) web.Put(kListId, text);
        else manager->appData = CrossApp::ParseAppData(text);
        first = false;
        ASSERT_TRUE(Shown()) << c.what;
        ASSERT_EQ(listed, std::vector<bool>{c.anything}) << c.what;
        EXPECT_FALSE(list->mainRoot->activeSelf()) << c.what << ": the game is not its own featured app";
        EXPECT_EQ(list->normalRoot->activeSelf(), c.anything) << c.what;
        EXPECT_FALSE(list->noNetwork->activeSelf()) << c.what;
    }
}

// The list's texts in the player's language where it has them, the plain text where it does not.
TEST_F(CrossAppScreenTest, TheListsTextsAreShownInThePlayersLanguageWhereItHasThem) {
    const std::string text = R"({"ver":1,"mainData":{"package":"com.velomar.other","title":"Tides","titles":{"Ru":"Приливы","Jp":""},)"
                             R"("desc":"Calm waves","descs":{"Ru":"Тихие волны"},"icon":")" + kIconA +
                             R"(","iconLocalFileName":"x"},"normalDatas":[{"package":"com.velomar.a","title":"Sky","titles":{"Ru":"Небо"},)"
                             R"("icon":")" + kIconB + R"(","iconLocalFileName":"y"}]})";
    web.Put(kListId, text);
    struct Case {
        const char* language;
        const char* title;
        const char* desc;
        const char* row;
    } cases[] = {{"Ru", "Приливы", "Тихие волны", "Небо"}, {"Th", "Tides", "Calm waves", "Sky"}, {"Jp", "Tides", "Calm waves", "Sky"}};
    for (const Case& c : cases) {
        manager->language = c.language;
        ASSERT_TRUE(Shown()) << c.language;
        EXPECT_EQ(list->mainTitle->text(), c.title) << c.language;
        EXPECT_EQ(list->mainDesc->text(), c.desc) << c.language;
        ASSERT_EQ(list->Rows().size(), 1u);
        EXPECT_EQ(list->Rows()[0]->title->text(), c.row) << c.language;
    }
    // Written back as it was read.
    const auto parsed = CrossApp::ParseAppData(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(CrossApp::ToJson(*parsed)["mainData"]["titles"]["Ru"], "Приливы");
}

TEST_F(CrossAppScreenTest, TheTestScenesEditWritesItsBuildTypeAndFillsTheScreens) {
    // The list is set directly on the manager, and none is put on the server, so the screen can be
    // filled only from this copy. Its version, 2, is the one expected in the preferences at the
    // end.
    manager->appData = CrossApp::ParseAppData(List(2, "[" + Normal("com.velomar.a", kIconB) + "]"));
    web.Put(kIconB, Png(16, 50));
    auto* edit = engine::Object::Create("Edit")->AddComponent<CrossApp::Edit>();
    edit->buildType = CrossApp::Edit::BuildType::Live;
    edit->pController = engine::Ref<CrossApp::UIPortraitController>(list);
    // The edit does its work in the first frame, so its build type and controller must be set
    // before this.
    Frames(1);
    // SetUp left the manager at NetworkLive, so the changed value shows that the edit wrote its
    // own, and that it carries over by number and not by name.
    EXPECT_EQ(manager->buildType(), CrossAppManager::BuildType::NetworkTest) << "Live is the number 1";
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs[0].second, "success");
    ASSERT_EQ(list->Rows().size(), 1u);
    EXPECT_TRUE(FramesUntil([&] { return list->Rows()[0]->gameObject().activeSelf(); })) << "its icon came from the network";
    EXPECT_EQ(web.Hits(kListId), 0) << "the list is the shipped one";
    EXPECT_EQ(engine::Prefs::GetInt("appversion1234"), 2);
}

struct BadList {
    const char* name;
    // A function instead of a string, so that the 50 MB body is built when its test runs and not
    // while the tests are being registered.
    std::function<std::string()> body;
    int delayMs;
};

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second base.
class CrossAppBadList : public CrossAppScreenTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(CrossAppBadList, ShowsTheNoNetworkBlock) {
    web.Put(kListId, GetParam().body(), GetParam().delayMs);
    // Shorter than the 1.5 seconds the slow list takes, while the other lists are served without
    // delay.
    manager->timeoutSeconds = 0.5;
    list->RequestAppData();
    ASSERT_TRUE(FramesUntil([&] { return !logs.empty(); }));
    EXPECT_EQ(logs.back(), std::make_pair(CrossApp::Log::Request, std::string("fail")));
    EXPECT_TRUE(list->noNetwork->activeSelf());
    EXPECT_FALSE(list->mainRoot->activeSelf());
    EXPECT_FALSE(list->normalRoot->activeSelf());
    EXPECT_TRUE(list->Rows().empty());
    EXPECT_FALSE(manager->recvSuccess());
}

// Each list fails for a different reason. The second is valid JSON, an array holding 52,428,800
// spaces, so its size is the only thing wrong with it. The third is a good list that comes after
// the half-second limit. The last is small, prompt and well formed but has no mainData.
INSTANTIATE_TEST_SUITE_P(Lists, CrossAppBadList,
                         ::testing::Values(BadList{"NotJson", [] { return std::string("<html>quota exceeded</html>"); }, 0},
                                           BadList{"FiftyMegabytes", [] { return List(3, "[" + std::string(50u << 20, ' ') + "]"); }, 0},
                                           BadList{"AfterTheTimeOut", [] { return List(3); }, 1500},
                                           BadList{"NoFeaturedApp", [] { return std::string(R"({"ver":3,"normalDatas":[]})"); }, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- the list's text ----

struct ParseCase {
    const char* name;
    std::string text;
    bool usable;
    // Entries left after parsing; compared only when the text is usable, so it is 0 for the
    // refused ones.
    size_t apps;
};

class CrossAppParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CrossAppParse, TrustsNothingInTheText) {
    const ParseCase& c = GetParam();
    auto data = CrossApp::ParseAppData(c.text);
    ASSERT_EQ(data.has_value(), c.usable);
    if (data) {
        EXPECT_EQ(data->normalDatas.size(), c.apps);
        // Writes the parsed data out and parses it again. The count must stay the same, so what
        // ToJson writes has to pass the same checks as a list from the network.
        EXPECT_EQ(CrossApp::ParseAppData(CrossApp::ToJson(*data))->normalDatas.size(), c.apps) << "survives a copy";
    }
}

// An array of n entries with distinct packages. The comma goes before each entry but the first, so
// no trailing comma spoils the JSON, and n = 0 gives "[]".
std::string Many(size_t n) {
    std::string out = "[";
    for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + Normal("com.velomar.app" + std::to_string(i), kIconB);
    return out + "]";
}

// A fault in the version or the featured app refuses the whole text, while a fault in one further
// app drops just that entry: of the five in BadEntriesLeftOut one remains, the last falling out
// for a newUpdate that is text. A missing normalDatas means no further apps, but one that is an
// object refuses the list. 99999999999 is a whole number yet does not fit a 32-bit int, whose
// largest value is 2147483647. Ten thousand entries are cut to kMaxApps instead of being refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, CrossAppParse,
    ::testing::Values(ParseCase{"Whole", List(1, "[" + Normal("a.b", kIconB) + "]"), true, 1},
                      ParseCase{"NoFurtherApps", R"({"ver":1,"mainData":{"package":"a","title":"t","desc":"d","icon":"i","iconLocalFileName":"l"}})", true, 0},
                      ParseCase{"VersionAsText", R"({"ver":"6","mainData":{"package":"a","title":"t","desc":"d","icon":"i","iconLocalFileName":"l"}})", false, 0},
                      ParseCase{"VersionFraction", R"({"ver":6.5,"mainData":{"package":"a","title":"t","desc":"d","icon":"i","iconLocalFileName":"l"}})", false, 0},
                      ParseCase{"VersionHuge", R"({"ver":99999999999,"mainData":{"package":"a","title":"t","desc":"d","icon":"i","iconLocalFileName":"l"}})", false, 0},
                      ParseCase{"FeaturedIsAList", R"({"ver":1,"mainData":[]})", false, 0},
                      ParseCase{"FeaturedTitleIsANumber", R"({"ver":1,"mainData":{"package":"a","title":5,"desc":"d","icon":"i","iconLocalFileName":"l"}})", false, 0},
                      ParseCase{"FurtherAppsAreAnObject", List(1, "{}"), false, 0},
                      ParseCase{"BadEntriesLeftOut", List(1, "[5, null, {\"package\": 3}, " + Normal("a.b", kIconB) + R"(, {"package":"c","title":"t","icon":"i","iconLocalFileName":"l","newUpdate":"yes"}])"), true, 1},
                      ParseCase{"TenThousandApps", List(1, Many(10000)), true, CrossApp::AppData::kMaxApps},
                      ParseCase{"TooDeep", List(1, std::string(5000, '[') + std::string(5000, ']')), false, 0},
                      ParseCase{"Empty", "", false, 0},
                      ParseCase{"TopLevelArray", "[1,2,3]", false, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CrossAppFileId, IsExactly33LettersDigitsAndHyphens) {
    EXPECT_TRUE(CrossApp::IsValidFileId(kListId));
    EXPECT_TRUE(CrossApp::IsValidFileId(std::string(33, '-')));
    // Several of these are 32 good letters plus one wrong character, 33 in all, so they can fail
    // only by that character. The 32 and 34 letters test the length from both sides.
    for (const std::string& bad : {std::string(32, 'a'), std::string(34, 'a'), std::string("../../x"), std::string(32, 'a') + "/",
                                   std::string(32, 'a') + ".", std::string(32, 'a') + "_", std::string(32, 'a') + "\xc3", std::string()})
        EXPECT_FALSE(CrossApp::IsValidFileId(bad)) << bad;
}

}  // namespace
