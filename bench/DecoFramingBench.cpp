// The search for the shot of a new decoration (DecoFraming::Choose), which runs on the frame a
// Deco stage's presentation starts: every Deco stage of every shipped land, on the land as the
// lobby shows it then (the decorations of the stages before up), with the owner beside the new
// one and, on a land's last stage, the bird at its perch too. Each shot is searched several
// times and its median kept; the benchmark prints the median and the worst shot over all of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <time.h>
#include <vector>

#include "BenchTiming.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "src/data/TableManager.h"
#include "src/lobby/DecoFraming.h"
#include "src/lobby/LandController.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
using bench::ThreadCpuMs;
constexpr int kRepeats = 7;

void BM_DecoShotSearch(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Resources::Main().Reset();
    engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
    engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    TableManager t;
    t.Init();
    engine::Engine engine;
    const auto frames = [&engine](int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    };
    // The camera and its close-up as the game sets them up, on the tall window.
    engine::Camera::SetScreenSize(1080, 1920);
    engine::Object* closeUp = engine::Object::Create("CameraZoomIn");
    closeUp->transform().SetPosition({0.0f, 9.0f, -17.5f});
    closeUp->transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
    engine::Object* cameraObject = engine::Object::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 42.0f;

    struct Timed {
        std::string what;
        double ms, cpuMs;
    };
    std::vector<Timed> shots;
    for (auto _ : state) {
        shots.clear();
        for (const auto& landRow : t.GetLands()) {
            auto op = engine.scenes().LoadSceneAsync(landRow->resource);
            frames(3);
            engine::Scene* scene = op->isDone && !op->failed ? engine.scenes().GetSceneByName(landRow->resource) : nullptr;
            if (!scene) {
                state.SkipWithError(("the land " + landRow->resource + " did not load").c_str());
                return;
            }
            engine.scenes().SetActiveScene(*scene);
            engine::Object* root = engine.scenes().FindWithTag("LandController");
            LandController* land = root ? root->GetComponent<LandController>() : nullptr;
            if (!land) {
                state.SkipWithError(("the land " + landRow->resource + " has no controller").c_str());
                return;
            }
            std::vector<std::string> shown;
            for (const auto& stage : t.GetStagesByLand(landRow->id)) {
                if (stage->stageCondition != StageCondition::Deco) continue;
                const bool last = t.IsLastStageInLand(landRow->id, stage->id);
                land->HideDecoAll();
                for (const std::string& d : shown) land->ShowDeco(d);
                land->HideBird();
                camera->transform().SetPosition(closeUp->transform().position());
                camera->transform().SetEulerAngles(closeUp->transform().eulerAngles());
                DecoFraming::Subject subject = DecoFraming::ForStage(*land, stage->resource, last, last);
                const DecoFraming::Lens lens = DecoFraming::CloseUpLens(closeUp->transform(), *camera);
                std::vector<double> times, cpu;
                for (int r = 0; r < kRepeats; ++r) {
                    const double c = ThreadCpuMs();
                    const auto a = Clock::now();
                    benchmark::DoNotOptimize(DecoFraming::Choose(*land, subject, lens));
                    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
                    cpu.push_back(ThreadCpuMs() - c);
                }
                shots.push_back({landRow->resource + " " + stage->resource + (last ? " (last, with the bird)" : ""), Median(times), Median(cpu)});
                shown.push_back(stage->resource);
            }
            for (engine::Object* r : engine.scenes().activeScene().GetRootObjects()) r->SetActive(false);
        }
    }
    if (shots.empty()) {
        state.SkipWithError("no Deco stage was found");
        return;
    }
    std::vector<double> ms, cpuMs;
    for (const Timed& s : shots) {
        ms.push_back(s.ms);
        cpuMs.push_back(s.cpuMs);
    }
    const auto worst = std::max_element(shots.begin(), shots.end(), [](const Timed& a, const Timed& b) { return a.ms < b.ms; });
    const auto worstCpu = std::max_element(shots.begin(), shots.end(), [](const Timed& a, const Timed& b) { return a.cpuMs < b.cpuMs; });
    state.counters["median_ms"] = Median(ms);
    state.counters["worst_ms"] = worst->ms;
    state.counters["median_cpu_ms"] = Median(cpuMs);
    state.counters["worst_cpu_ms"] = worstCpu->cpuMs;
    state.counters["shots"] = static_cast<double>(shots.size());
    std::printf("decoration shot search: %zu shots, median %.2f ms, worst %.2f ms (%s); thread CPU median %.2f ms, worst %.2f ms (%s)\n",
                shots.size(), Median(ms), worst->ms, worst->what.c_str(), Median(cpuMs), worstCpu->cpuMs, worstCpu->what.c_str());
}
BENCHMARK(BM_DecoShotSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
