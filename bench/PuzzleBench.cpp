// Puzzle costs that grow with the number of pieces: preparing a picture for play (the object
// tree from the file's triangles, then the depth scatter and the turn), and one frame's facing
// step, where every piece turns to the camera and takes the body's roll.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "src/game/Model2DController.h"
#include "src/game/ModelLoader.h"
#include "src/game/ModelTriangleController.h"
#include "src/game/PuzzleCamera.h"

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

}  // namespace
