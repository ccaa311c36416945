// Puzzle costs that grow with the number of pieces: preparing a picture for play (the object
// tree from the file's triangles, then the depth scatter and the turn), and one frame's facing
// step, where every piece turns to the camera and takes the body's roll. Each kind of stage adds
// its own work to the frame (the drift's turn, the silhouette's tint, two bodies to face): its
// benchmark measures the kind's frame and, on the same pieces, the classic frame it rests on (its
// floor), and reports the ratio as x_floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"
#include "src/game/ModelTriangleController.h"
#include "src/game/PuzzleBodies.h"
#include "src/game/PuzzleCamera.h"
#include "src/game/PuzzleDrift.h"
#include "src/game/PuzzleSilhouette.h"

namespace {

// Lays out right triangles with legs of 0.04 on the z = 0 plane, 100 to a row, rows going up from
// (-2, -2). Piece 250 is column 50 of row 2, so its corner is at (0, -1.92); 5000 pieces fill 50
// rows.
engine::PictureModel Grid(int count) {
    engine::PictureModel m;
    m.name = "grid";
    m.angleX = 30.0f;
    m.angleY = 40.0f;
    m.angleZ = 50.0f;
    const int side = 100;
    for (int i = 0; i < count; ++i) {
        const float x = 0.04f * static_cast<float>(i % side) - 2.0f;
        // The integer division picks the row, so it has to happen before the cast to float.
        const float y = 0.04f * static_cast<float>(i / side) - 2.0f;
        engine::PictureTriangle t;
        t.positions = {glm::vec3(x, y, 0), glm::vec3(x + 0.04f, y, 0), glm::vec3(x, y + 0.04f, 0)};
        t.colors = {glm::vec4(1, 0.5f, 0, 1), glm::vec4(1, 0.5f, 0, 1), glm::vec4(1, 0.5f, 0, 1)};
        m.triangles.push_back(t);
    }
    return m;
}

// Times the build and the spawn together; the picture itself is made once, outside the loop.
void BM_Prepare(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine engine;
    engine::Camera* camera = PuzzleCamera::Create();
    const engine::PictureModel picture = Grid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::Object* model = ModelLoader::Build(picture, nullptr, true);
        model->GetComponent<Model2DController>()->SpawnInGame(camera, true);
        benchmark::DoNotOptimize(model);
        // Tearing the tree down is left out of the figure, but must happen in each iteration, or
        // the scene would grow by a whole model every time.
        state.PauseTiming();
        engine::Object::DestroyImmediate(model);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Prepare)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One model is built and spawned up front, so the loop holds just the turn and the facing of its
// pieces.
void BM_FacingStep(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine engine;
    engine::Camera* camera = PuzzleCamera::Create();
    engine::Object* model = ModelLoader::Build(Grid(static_cast<int>(state.range(0))), nullptr, true);
    auto* controller = model->GetComponent<Model2DController>();
    controller->SpawnInGame(camera, true);
    float yaw = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A new yaw for each step gives the body a different rotation, so no step repeats the last
        // one's input.
        yaw += 1.0f;
        model->transform().SetEulerAngles({20.0f, yaw, 30.0f});
        for (auto& piece : controller->triangleControllers()) piece->FaceCamera();
        // Makes the compiler treat the written transforms as read, so it cannot drop the work.
        benchmark::ClobberMemory();
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Time over steps times pieces: 10 steps of 1000 pieces in 20 ms give 2000 ns per piece.
    state.counters["ns_per_piece"] = ns / static_cast<double>(state.iterations() * state.range(0));
}
BENCHMARK(BM_FacingStep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// CPU time of this process in nanoseconds.
double CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// One frame of a stage of kind range(1) (0 classic, 1 silhouette, 2 two at once, 3 drift) with
// range(0) pieces: the body turned as a drag turns it, the kind's own step, then every piece faces
// the camera.
void BM_KindFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Engine engine;
    engine::Camera* camera = PuzzleCamera::Create();
    const int count = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    engine::Object* model = ModelLoader::Build(Grid(count), nullptr, true);
    auto* controller = model->GetComponent<Model2DController>();
    controller->SpawnInGame(camera, true);
    PuzzleSilhouette* silhouette = kind == 1 ? model->AddComponent<PuzzleSilhouette>() : nullptr;
    if (kind == 2) PuzzleBodies::Split(*model, {40.0f, 120.0f, 0.0f});
    PuzzleDrift* drift = kind == 3 ? model->AddComponent<PuzzleDrift>() : nullptr;
    const std::vector<engine::Object*> bodies = PuzzleBodies::Of(*model);
    float yaw = 0.0f;
    auto frame = [&](bool withKind) {
        yaw += 1.0f;
        for (engine::Object* body : bodies) body->transform().SetEulerAngles({20.0f, yaw, 30.0f});
        if (withKind && drift) drift->Step(1.0f / 60.0f);
        if (withKind && silhouette) silhouette->Refresh();
        for (auto& piece : controller->triangleControllers()) piece->FaceCamera();
    };
    // The floor: the same pieces and bodies, the classic frame's work only. Both are measured in
    // the process's CPU time, so that a busy machine does not tilt the ratio.
    const int floorFrames = 200;
    const double floorStart = CpuNs();
    for (int i = 0; i < floorFrames; ++i) {
        frame(false);
        benchmark::ClobberMemory();
    }
    const double floorNs = (CpuNs() - floorStart) / floorFrames;
    const double start = CpuNs();
    for (auto _ : state) {
        frame(true);
        benchmark::ClobberMemory();
    }
    const double ns = (CpuNs() - start) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_piece"] = ns / static_cast<double>(count);
    state.counters["x_floor"] = ns / floorNs;
}
BENCHMARK(BM_KindFrame)->ArgsProduct({{1000, 5000}, {0, 1, 2, 3}})->ArgNames({"pieces", "kind"})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
