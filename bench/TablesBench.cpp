// Loading all the game's tables at start-up, and the per-frame queries over them.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "src/data/TableManager.h"

namespace {

// Leaves the generated resources as the single root, whatever an earlier benchmark in the process
// had added.
void UseShippedTables() {
    engine::Log::SetQuiet(true);
    engine::Resources::Main().Reset();
    engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
}

void BM_LoadAllTables(benchmark::State& state) {
    UseShippedTables();
    for (auto _ : state) {
        TableManager tables;
        tables.Init();
        benchmark::DoNotOptimize(tables.GetStages().size());
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMicrosecond);

void BM_StageQueries(benchmark::State& state) {
    UseShippedTables();
    TableManager t;
    t.Init();
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.GetStage(40));
        benchmark::DoNotOptimize(t.GetStageNum(40));
        benchmark::DoNotOptimize(t.GetPrevDecoStage(40));
        benchmark::DoNotOptimize(t.GetCommon(CommonId::AttendanceEventCoinAdd));
    }
}
BENCHMARK(BM_StageQueries);

}  // namespace
