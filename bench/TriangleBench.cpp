// Frame cost of a puzzle against what the GL driver needs for the same triangles. A picture of N
// one-triangle pieces is prepared as in play (an object per piece under the body, the depth
// scatter, the picture's turn, the puzzle camera). One puzzle frame is what play does every frame:
// the body turns, every piece takes the facing rule, and the render system transforms, uploads
// and draws them. The floor is the same triangles, where the last puzzle frame put them, drawn from
// one static buffer by the same camera and driver: it is merged again (untimed) before each round
// of floor frames, so both kinds of frame rasterise the same picture while the body turns. The
// window is 1080 x 1920 like a phone; without a display the offscreen EGL driver is used. Frames
// end with glFinish, so GPU time is part of the cost.
//
// The two kinds of frame alternate in rounds within one run, and each figure is the median of its
// frames, so a machine that is busy with other work slows both alike and the ratio stays fair.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <time.h>
#include <vector>

#include "BenchTiming.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/render/Camera.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"
#include "src/game/ModelTriangleController.h"
#include "src/game/PuzzleCamera.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kRounds = 30;           // rounds of puzzle frames and floor frames
constexpr int kFramesPerRound = 3;

// Small triangles spread over the portrait view, each a colour of its own.
engine::PictureModel Picture(int count) {
    engine::PictureModel m;
    m.name = "bench";
    m.angleX = 10.0f;
    m.angleY = 20.0f;
    m.angleZ = 30.0f;
    m.frontToBackSpace = 0.5f;
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(-2.4f, 2.4f), y(-4.0f, 4.0f), tone(0.2f, 1.0f);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c(x(random), y(random), 0.0f);
        const glm::vec4 colour(tone(random), tone(random), tone(random), 1.0f);
        engine::PictureTriangle t;
        t.positions = {c + glm::vec3(-0.055f, -0.04f, 0), c + glm::vec3(0.055f, -0.04f, 0), c + glm::vec3(0, 0.06f, 0)};
        t.colors = {colour, colour, colour};
        m.triangles.push_back(t);
    }
    return m;
}

struct Puzzle {
    engine::Engine engine;
    engine::RenderSystem renderer;
    engine::Object* body = nullptr;
    Model2DController* controller = nullptr;
    engine::Object* floor = nullptr;
    std::shared_ptr<engine::Mesh> floorMesh = std::make_shared<engine::Mesh>();
    float yaw = 0.0f;

    explicit Puzzle(int count) {
        engine::Random random(77);
        engine::Camera* camera = PuzzleCamera::Create();
        body = ModelLoader::Build(Picture(count), nullptr, true);
        controller = body->GetComponent<Model2DController>();
        controller->SpawnInGame(camera, true, random);
        Turn();
        MatchFloor();
        floor = engine::Object::Create("Floor");
        floor->SetLayer(engine::Layers::NameToLayer("UI"));
        floor->AddComponent<engine::MeshFilter>()->SetSharedMesh(floorMesh);
        floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            controller->triangleControllers().front()->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial());
        ShowPuzzle(true);
    }

    // The floor: the pieces' triangles where they are now, merged into one static mesh.
    void MatchFloor() {
        std::vector<engine::Mesh::CombineInstance> parts;
        for (auto& piece : controller->triangleControllers()) {
            const auto* filter = piece->gameObject().GetComponent<engine::MeshFilter>();
            parts.push_back({filter->sharedMesh().get(), piece->transform().localToWorldMatrix()});
        }
        floorMesh->Combine(parts);
    }

    void ShowPuzzle(bool puzzle) {
        body->SetActive(puzzle);
        floor->SetActive(!puzzle);
    }

    // The player turns the body a little; every piece takes the facing rule.
    void Turn() {
        yaw += 1.0f;
        body->transform().SetEulerAngles({20.0f, yaw, 30.0f});
        for (auto& piece : controller->triangleControllers()) piece->FaceCamera();
    }

    void Draw() {
        renderer.RenderFrame(kWidth, kHeight);
        glFinish();
    }
};

std::unique_ptr<engine::HiddenGlWindow>& Window() {
    static std::unique_ptr<engine::HiddenGlWindow> window = [] {
        engine::Log::SetQuiet(true);
        auto w = std::make_unique<engine::HiddenGlWindow>(kWidth, kHeight);
        if (w->ok()) std::printf("GL: %s | %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
        return w;
    }();
    return window;
}

using bench::Clock;
using bench::Median;
using bench::Ms;
using bench::ThreadCpuMs;

void BM_PuzzleFrame(benchmark::State& state) {
    if (!Window()->ok()) {
        state.SkipWithError(("no GL context: " + Window()->error()).c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    Puzzle puzzle(count);
    // Warm up both kinds of frame (shaders compiled, buffers sized).
    for (int i = 0; i < 3; ++i) {
        puzzle.Turn();
        puzzle.Draw();
    }
    puzzle.ShowPuzzle(false);
    puzzle.Draw();
    std::vector<double> frames, floors, facing, frameCpu, floorCpu;
    int drawCalls = 0, keptTriangles = 0, rewrittenPieces = 0;
    for (auto _ : state) {
        puzzle.ShowPuzzle(true);
        for (int i = 0; i < kFramesPerRound; ++i) {
            const double cpu = ThreadCpuMs();
            const auto a = Clock::now();
            puzzle.Turn();
            const auto b = Clock::now();
            puzzle.Draw();
            const auto c = Clock::now();
            frames.push_back(Ms(a, c));
            facing.push_back(Ms(a, b));
            frameCpu.push_back(ThreadCpuMs() - cpu);
        }
        drawCalls = puzzle.renderer.stats().drawCalls;
        keptTriangles = puzzle.renderer.stats().keptTriangles;
        rewrittenPieces = puzzle.renderer.stats().rewrittenPieces;
        // The floor takes the picture the puzzle frames ended on; its upload is not timed.
        puzzle.MatchFloor();
        puzzle.ShowPuzzle(false);
        puzzle.Draw();
        for (int i = 0; i < kFramesPerRound; ++i) {
            const double cpu = ThreadCpuMs();
            const auto a = Clock::now();
            puzzle.Draw();
            floors.push_back(Ms(a, Clock::now()));
            floorCpu.push_back(ThreadCpuMs() - cpu);
        }
    }
    const double frame = Median(frames), floor = Median(floors);
    state.counters["frame_ms"] = frame;
    state.counters["facing_ms"] = Median(facing);
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = frame / floor;
    state.counters["draw_calls"] = drawCalls;
    state.counters["kept_triangles"] = keptTriangles;      // drawn from kept buffers in the last puzzle frame
    state.counters["rewritten_pieces"] = rewrittenPieces;  // and pieces written again in it
    state.counters["frame_cpu_ms"] = Median(frameCpu);
    state.counters["floor_cpu_ms"] = Median(floorCpu);
    std::printf("%d pieces: puzzle frame %.2f ms (facing step %.2f ms), static floor %.2f ms, ratio %.2f; "
                "submitting thread's CPU %.2f ms vs %.2f ms\n",
                count, frame, Median(facing), floor, frame / floor, Median(frameCpu), Median(floorCpu));
}

BENCHMARK(BM_PuzzleFrame)->Arg(1000)->Arg(5000)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace
