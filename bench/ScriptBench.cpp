// Wall time of a headless script: a few hundred commands covering one minute of game time, driven
// the way the headless shell drives the game (fixed 1/60 s steps), over a scene of a few thousand
// objects with per-frame components. Reported as wall seconds per minute of game time, and as
// x_real_time: game time over wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "engine/app/ScriptDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

namespace {

class Spin : public engine::Component {
    SHARDLANDS_COMPONENT(Spin)
protected:
    void Update() override { transform().Rotate({0, 1, 0}, 30.0f * engine::Time::Current().deltaTime, engine::Space::World); }
};

std::string MakeScript() {
    // 300 lines: taps, drags and waits that add up to 60 s of game time.
    std::ostringstream s;
    for (int i = 0; i < 100; ++i) {
        s << "tapxy " << (100 + i) << " " << (200 + i) << "\n";       // 2 frames
        s << "drag 100 500 600 800 0.25\n";                            // 16 frames
        s << "wait 0.3\n";                                             // 18 frames
    }
    return s.str();
}

class Idle : public engine::Component {
    SHARDLANDS_COMPONENT(Idle)
protected:
    void Update() override {}
};

// One minute of game time over 50 roots of 40 objects (2,000 components of type C), driven the way
// the headless shell drives the game. The scene is built inside the timing, as a run would.
template <class C>
void RunScriptMinute(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const std::string script = MakeScript();
    double gameSeconds = 0.0, wallSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::Engine e;
        for (int i = 0; i < 50; ++i) {
            auto* root = engine::Object::Create("root" + std::to_string(i));
            for (int k = 0; k < 40; ++k) engine::Object::Create("leaf", root)->AddComponent<C>();
        }
        engine::ScriptDriver d(std::make_unique<std::istringstream>(script), "bench", true, false);
        for (;;) {
            e.input().BeginFrame();
            if (d.BeforeFrame(e) != engine::ScriptDriver::Tick::Continue) break;
            e.Step(1.0 / 60.0);
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += e.time().time;
        state.counters["game_seconds"] = e.time().time;
    }
    // How many times faster than real time the game runs headless.
    state.counters["x_real_time"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}

// The same minute with components whose Update does nothing: what the frame loop itself costs.
void BM_HeadlessScriptMinuteIdleComponents(benchmark::State& state) { RunScriptMinute<Idle>(state); }
BENCHMARK(BM_HeadlessScriptMinuteIdleComponents)->Unit(benchmark::kMillisecond);

void BM_HeadlessScriptMinute(benchmark::State& state) { RunScriptMinute<Spin>(state); }
BENCHMARK(BM_HeadlessScriptMinute)->Unit(benchmark::kMillisecond);

}  // namespace
