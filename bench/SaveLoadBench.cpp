// Saving and loading the player record with every stage of the game played: the save runs after
// every solve, the load once at start.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/res/Resources.h"
#include "src/data/TableManager.h"
#include "src/user/UserSave.h"

namespace {

// The game's tables, loaded once for every benchmark here.
const TableManager& ShippedTables() {
    static const TableManager tables = [] {
        engine::Log::SetQuiet(true);
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
        TableManager t;
        t.Init();
        return t;
    }();
    return tables;
}

User EveryStagePlayed() {
    const TableManager& tables = ShippedTables();
    User user;
    user.CreateFirst(tables, "bench-device");
    for (const auto& stage : tables.GetStages()) {
        user.playStage.CreateStage(stage->id);
        int coins = 0;
        user.playStage.SetStage(tables, stage->id, 25, coins);
        user.userInfo.SetCoin(user.userInfo.coin() + coins);
    }
    for (const auto& card : tables.GetCards()) user.cardCollection.BuyCard(tables, card->id, 1);
    for (const auto& bgm : tables.GetBgms()) user.bgmCollection.BuyBgm(tables, bgm->id, 1);
    return user;
}

// Points saves at a fixed folder under the system's temporary directory, away from a real player's
// data.
void UseBenchDataDir() {
    engine::Paths::SetDataDir(std::filesystem::temp_directory_path() / "shardlands-bench-save");
}

void BM_SaveAppLocalData(benchmark::State& state) {
    UseBenchDataDir();
    const User user = EveryStagePlayed();
    for (auto _ : state) benchmark::DoNotOptimize(UserSave::SaveAppLocalData(user));
}
BENCHMARK(BM_SaveAppLocalData)->Unit(benchmark::kMicrosecond);

void BM_LoadAppLocalData(benchmark::State& state) {
    UseBenchDataDir();
    UserSave::SaveAppLocalData(EveryStagePlayed());
    for (auto _ : state) {
        User user;
        benchmark::DoNotOptimize(UserSave::LoadAppLocalData(user, ShippedTables()));
    }
}
BENCHMARK(BM_LoadAppLocalData)->Unit(benchmark::kMicrosecond);

// Builds the save text alone, so no data directory is set.
void BM_SaveTextOnly(benchmark::State& state) {
    const User user = EveryStagePlayed();
    for (auto _ : state) benchmark::DoNotOptimize(UserSave::ToSaveText(user));
}
BENCHMARK(BM_SaveTextOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
