// Frame cost of the lobby against what the GL driver needs for the same picture. The real game
// runs in this process as the shell runs it (1080 x 1920, a script on fixed 1/60 s steps): a
// returning player on the first land with six stages solved, so the land shows its decorations
// under the stage list. Once the lobby is up, frames are timed one by one (each ends with glFinish).
//
// The floor draws the same scene from static buffers: every mesh a camera drew, merged where it
// was into one static mesh per camera and material and drawn by the same cameras, and the UI's
// quads as the canvas sent them in one frame, kept in a static buffer and replayed. The two kinds
// of frame alternate in rounds, and each figure is a median, so other work on the machine slows
// both alike. Without a display the offscreen EGL driver is used.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 20;
constexpr int kFramesPerRound = 3;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A returning player whose first six stages are solved, on the first land.
std::string Script() {
    std::string stages;
    for (int i = 1; i <= 6; ++i)
        stages += (i > 1 ? "," : "") + std::string("\"") + std::to_string(i) + "\":{\"id\":" + std::to_string(i) +
                  ",\"pc\":30,\"pt\":8,\"st\":3}";
    return "player {\"userInfo\":{\"coin\":75},\"tutorial\":{\"state\":\"End\"},\"attendanceEvent\":{\"receiveTime\":\"now-2h\"},"
           "\"playStage\":{\"curLandId\":1,\"openLands\":{\"1\":{\"id\":1}},\"stages\":{" +
           stages + "}}}\nwait 1\ntapxy 540 960\nwait 1\ntapxy 540 960\nwait 3600\n";
}

// The lobby, up and idle, in a game that runs in this process.
struct Lobby {
    std::filesystem::path dir;
    std::unique_ptr<engine::Application> app;
    std::string error;

    Lobby() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("shardlands-lobby-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "lobby.txt") << Script();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        auto& res = engine::Resources::Main();
        res.AddRoot(SHARDLANDS_GENERATED_RESOURCES);
        res.AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        engine::AppOptions options;
        options.width = 1080;
        options.height = 1920;
        options.dataDir = (dir / "data").string();
        options.scriptFile = (dir / "lobby.txt").string();
        options.extra = {"--lang", "En"};
        app = std::make_unique<engine::Application>(options);
        if (!app->Init(error)) return;
        const engine::AppModes::Start* start = engine::AppModes::Find("game");
        if (!start || !(*start)(*app, {})) {
            error = "the game did not start";
            return;
        }
        // The start screen, its two taps, the land loading and the lobby's fade-in.
        while (app->engine().time().time < 9.0)
            if (!app->RunOneFrame()) {
                error = "the game stopped before the lobby";
                return;
            }
    }
    ~Lobby() {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Frame() {
        app->RunOneFrame();
        glFinish();
    }
};

void BM_LobbyFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    Lobby lobby;
    if (!lobby.error.empty()) {
        state.SkipWithError(lobby.error.c_str());
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRound; ++i) {
            const auto a = Clock::now();
            lobby.Frame();
            frames.push_back(Ms(a, Clock::now()));
        }
    }
    const auto& stats = lobby.app->render().stats();
    const auto& canvas = lobby.app->render().canvas().stats();
    state.counters["frame_ms"] = Median(frames);
    state.counters["draw_calls"] = stats.drawCalls;
    std::printf("lobby: frame %.2f ms; 3D: %d cameras, %d renderers, %d draw calls, %d culled; canvas: %d quads, %d batches, "
                "%d meshes, %d masks, %d backdrops\n",
                Median(frames), stats.cameras, stats.renderers, stats.drawCalls, stats.culled, canvas.quads, canvas.batches,
                canvas.meshes, canvas.masks, canvas.backdrops);
}
BENCHMARK(BM_LobbyFrame)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace
