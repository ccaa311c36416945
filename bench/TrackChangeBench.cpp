// What a change of music track costs the frame it happens in, as the game's music player changes it
// (a new clip on the one music source, played and set looping), through SDL's dummy audio driver
// so that the mixer really mixes. Every shipped track follows the one before it, round after
// round; each change is timed on its own, and the clips are fresh each round (as after start-up:
// nothing decoded yet). Prints the median and the worst change (wall time, and the CPU time of the
// changing thread, steadier when the machine is busy) and the memory the tracks hold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <time.h>
#include <vector>

#include "BenchTiming.h"
#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
using bench::ThreadCpuMs;

// Resident memory of this process, in MB.
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

void BM_TrackChange(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Resources::Main().Reset();
    engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    engine::Engine engine;
    if (!engine::AudioDevice::Main().Open()) {
        state.SkipWithError("the dummy audio driver did not open");
        return;
    }
    auto* source = engine::Object::Create("BgmAudio")->AddComponent<engine::AudioSource>();
    std::vector<double> changes, cpu;
    double heldMb = 0.0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<engine::AudioClip>> tracks;
        for (auto& clip : engine::AudioBank::Load("Sound/bank"))
            if (clip->kind() == engine::AudioClipKind::Music) tracks.push_back(clip);
        if (tracks.empty()) {
            state.SkipWithError("the bank lists no music");
            return;
        }
        const double before = ResidentMb();
        for (const auto& track : tracks) {
            const double c = ThreadCpuMs();
            const auto a = Clock::now();
            source->SetClip(track);
            source->Play();
            source->SetLoop(true);
            changes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
            cpu.push_back(ThreadCpuMs() - c);
            engine.Step(1.0 / 60.0);
        }
        heldMb = std::max(heldMb, ResidentMb() - before);
        source->Stop();
        source->SetClip(nullptr);
    }
    engine::AudioDevice::Main().Close();
    const double worst = *std::max_element(changes.begin(), changes.end());
    state.counters["median_ms"] = Median(changes);
    state.counters["worst_ms"] = worst;
    const double worstCpu = *std::max_element(cpu.begin(), cpu.end());
    state.counters["held_mb"] = heldMb;
    state.counters["median_cpu_ms"] = Median(cpu);
    state.counters["worst_cpu_ms"] = worstCpu;
    std::printf("track change: %zu changes, median %.2f ms, worst %.2f ms (thread CPU median %.2f ms, worst %.2f ms); "
                "the tracks of a round hold %.1f MB more\n",
                changes.size(), Median(changes), worst, Median(cpu), worstCpu, heldMb);
}
BENCHMARK(BM_TrackChange)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
