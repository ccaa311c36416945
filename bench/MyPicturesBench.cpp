// Frame cost of "My pictures" with a big library, in the real game run in this process: 2,000
// pictures already made into puzzles, and 40 more that the library makes while the screen is open.
// Printed per frame (each ends with glFinish), in milliseconds of the game thread's own CPU time
// (what the screen's work costs, steady on a busy machine) and of real time (which also holds the
// software renderer's drawing of the blurred land, the same with any library):
//  - open: the longest frame from the tap on the side menu's button until every card near the
//    list's window is drawn (the folder read, the cards built);
//  - scroll: the longest frame of quick flings down the list and back up;
//  - making: the longest and the median frame while the 40 are made (each finished picture adds
//    its card).
// The frames of the lobby with its side menu just before the tap are printed the same way ("menu"):
// the floor the screen stands on.
// The game's goal is every frame under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "InProcessGame.h"
#include "src/mypictures/PictureLibrary.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kReady = 2000;
constexpr int kToMake = 40;
constexpr double kTapAt = 10.5;   // game time of the tap on the side menu's My pictures button

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::string Svg(int n) {
    const std::string hue = std::to_string((n * 47) % 360), radius = std::to_string(15 + n % 25);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"90\"><rect width=\"120\" height=\"90\" fill=\"hsl(" + hue +
           ",60%,55%)\"/><circle cx=\"60\" cy=\"45\" r=\"" + radius +
           "\" fill=\"#ffd56b\"/><polygon points=\"0,90 50,40 100,90\" fill=\"#2b2350\"/></svg>";
}

// Fills "MyPictures" with kReady pictures made already (one model, copied, with the stamp of each
// file) and kToMake still to be made. Empty when all is written, else why not.
std::string FillLibrary(const fs::path& dataDir) {
    const fs::path pictures = dataDir / PictureLibrary::kFolderName, models = pictures / PictureLibrary::kModelFolder;
    fs::create_directories(models);
    std::string error;
    std::ofstream(dataDir / "first.svg") << Svg(0);
    if (!PictureLibrary::Convert(dataDir / "first.svg", dataDir / "first.gltf", "first", nullptr, &error)) return error;
    for (int i = 0; i < kReady; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ready-%04d.svg", i);
        std::ofstream(pictures / name) << Svg(i);
        fs::copy_file(dataDir / "first.gltf", models / (std::string(name) + ".gltf"));
        std::ofstream(models / (std::string(name) + ".source")) << PictureLibrary::SourceStamp(pictures / name);
    }
    for (int i = 0; i < kToMake; ++i) std::ofstream(pictures / ("new-" + std::to_string(i) + ".svg")) << Svg(kReady + i);
    return "";
}

// The side menu's My pictures button at kTapAt; then, from kTapAt + 3 s, four flings down the list
// and four back up, half a second each.
std::string Script() {
    std::string s =
        "player {\"userInfo\":{\"coin\":75},\"tutorial\":{\"state\":\"End\"},\"attendanceEvent\":{\"receiveTime\":\"now-2h\"},"
        "\"playStage\":{\"curLandId\":1,\"openLands\":{\"1\":{\"id\":1}},\"stages\":{\"1\":{\"id\":1,\"pc\":30,\"pt\":8,\"st\":3}}}}\n"
        "wait 1\ntapxy 540 960\nwait 1\ntapxy 540 960\nwait 8\n"
        "tap UIRoot/UILobby/Main/TopBar/SideMenuButton\nwait 0.5\ntap UIRoot/UISideMenu/Panel/MyPicturesButton\nwait 3\n";
    for (int i = 0; i < 4; ++i) s += "drag 540 1700 540 500 0.1\nwait 0.4\n";
    for (int i = 0; i < 4; ++i) s += "drag 540 500 540 1700 0.1\nwait 0.4\n";
    return s + "wait 3600\n";
}

double Max(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The frames of one phase: the game thread's CPU time and the real time of each.
struct Frames {
    const char* name;
    std::vector<double> cpu, wall;
    void Print() const {
        std::printf("  %-9s %4zu frames: CPU worst %7.1f ms, median %6.1f ms; real time worst %7.1f ms, median %6.1f ms\n", name,
                    cpu.size(), Max(cpu), Median(cpu), Max(wall), Median(wall));
    }
};

void BM_MyPictures(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    InProcessGame game("my-pictures");
    if (const std::string error = FillLibrary(game.dataDir()); !error.empty()) {
        state.SkipWithError(("the library could not be made: " + error).c_str());
        return;
    }
    if (!game.Start(Script(), kTapAt - 0.2)) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    const fs::path models = game.dataDir() / PictureLibrary::kFolderName / PictureLibrary::kModelFolder;
    const auto allMade = [&] {
        for (int i = 0; i < kToMake; ++i)
            if (!fs::exists(models / ("new-" + std::to_string(i) + ".svg.source"))) return false;
        return true;
    };
    const auto gameTime = [&] { return game.app->engine().time().time; };
    for (auto _ : state) {
        Frames lobby{"menu"}, opening{"opening"}, scrolling{"scrolling"}, making{"making"};
        const auto timed = [&](Frames& into) {
            const auto t0 = Clock::now();
            const double c0 = ThreadCpuMs();
            game.Frame();
            into.cpu.push_back(ThreadCpuMs() - c0);
            into.wall.push_back(Ms(t0, Clock::now()));
        };
        // The lobby with its side menu, the last frames before the tap.
        for (int i = 0; i < 5; ++i) timed(lobby);
        // The tap and the three seconds after it: the folder read, the screen's fade-in and its cards.
        while (gameTime() < kTapAt + 3.0) timed(opening);
        // The flings (the pictures go on being made meanwhile).
        while (gameTime() < kTapAt + 3.0 + 8 * 0.5 + 1.0) timed(scrolling);
        // Then every frame until every new picture is made (three minutes at most).
        const auto until = Clock::now() + std::chrono::seconds(180);
        for (int frames = 1; Clock::now() < until; ++frames) {
            timed(making);
            if (frames % 30 == 0 && allMade()) break;
        }
        std::printf("my pictures, %d ready and %d to make%s:\n", kReady, kToMake, allMade() ? "" : " (NOT all made within three minutes)");
        for (const Frames* f : {&lobby, &opening, &scrolling, &making}) f->Print();
        state.counters["open_cpu_max_ms"] = Max(opening.cpu);
        state.counters["scroll_cpu_max_ms"] = Max(scrolling.cpu);
        state.counters["making_cpu_max_ms"] = Max(making.cpu);
        state.counters["open_max_ms"] = Max(opening.wall);
        state.counters["scroll_max_ms"] = Max(scrolling.wall);
        state.counters["making_max_ms"] = Max(making.wall);
    }
}
BENCHMARK(BM_MyPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
