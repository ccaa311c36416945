// Frame cost of a puzzle-sized scene: N one-triangle objects, each with its own transform and
// mesh renderer (as a picture is), beside the same N triangles drawn from one static buffer, on
// the same GL driver in the same run. Each separate-object run also times the static buffer and
// reports the ratio. The window is 1080 x 1920 like a phone; without a display the offscreen EGL
// driver is used. Frames end with glFinish, so GPU time is part of the cost.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

struct Scene {
    engine::Engine engine;
    engine::RenderSystem renderer;
    std::vector<engine::Object*> pieces;
    engine::Object* combined = nullptr;
    engine::Object* pieceRoot = nullptr;

    explicit Scene(int count) {
        engine::Object* cam = engine::Object::Create("Camera");
        cam->transform().SetPosition({0, 0, -12});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
        auto material = engine::Material::Create("Velomar/UnlitVertexColor");
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> pos(-3.0f, 3.0f), depth(-0.5f, 0.5f), tone(0.2f, 1.0f);
        pieceRoot = engine::Object::Create("Model");
        std::vector<engine::Mesh::CombineInstance> parts;
        std::vector<std::shared_ptr<engine::Mesh>> meshes;
        for (int i = 0; i < count; ++i) {
            auto mesh = std::make_shared<engine::Mesh>();
            const glm::vec4 c(tone(random), tone(random), tone(random), 1.0f);
            mesh->SetVertices({{-0.08f, -0.06f, 0}, {0.08f, -0.06f, 0}, {0.0f, 0.09f, 0}});
            mesh->SetColors({c, c, c});
            mesh->SetIndices({0, 1, 2});
            engine::Object* piece = engine::Object::Create("piece", pieceRoot);
            piece->transform().SetPosition({pos(random), pos(random) * 1.6f, depth(random)});
            piece->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
            piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
            pieces.push_back(piece);
            parts.push_back({mesh.get(), piece->transform().localToWorldMatrix()});
            meshes.push_back(mesh);
        }
        auto all = std::make_shared<engine::Mesh>();
        all->Combine(parts);
        combined = engine::Object::Create("Combined");
        combined->AddComponent<engine::MeshFilter>()->SetSharedMesh(all);
        combined->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        ShowSeparate(true);
    }

    void ShowSeparate(bool separate) {
        pieceRoot->SetActive(separate);
        combined->SetActive(!separate);
    }

    // One frame: the pieces turn to face the camera (a new rotation each frame, as in play), then draw.
    void Frame(int frame) {
        if (pieceRoot->activeSelf()) {
            const float angle = static_cast<float>(frame % 360);
            for (engine::Object* p : pieces) p->transform().SetEulerAngles({0, 0, angle});
        }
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

double SecondsPerFrame(Scene& scene, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) scene.Frame(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_SeparateObjects(benchmark::State& state) {
    if (!Window()->ok()) {
        state.SkipWithError(("no GL context: " + Window()->error()).c_str());
        return;
    }
    Scene scene(static_cast<int>(state.range(0)));
    scene.Frame(0);
    int frame = 0;
    for (auto _ : state) scene.Frame(++frame);
    const double separate = SecondsPerFrame(scene, 20);
    scene.ShowSeparate(false);
    scene.Frame(0);
    const double single = SecondsPerFrame(scene, 20);
    state.counters["draw_calls"] = scene.renderer.stats().drawCalls;
    state.counters["separate_ms"] = separate * 1000.0;
    state.counters["static_ms"] = single * 1000.0;
    state.counters["ratio"] = separate / single;
    std::printf("%lld triangles: separate objects %.2f ms/frame, one static buffer %.2f ms/frame, ratio %.2f\n",
                static_cast<long long>(state.range(0)), separate * 1000.0, single * 1000.0, separate / single);
}

void BM_StaticBuffer(benchmark::State& state) {
    if (!Window()->ok()) {
        state.SkipWithError(("no GL context: " + Window()->error()).c_str());
        return;
    }
    Scene scene(static_cast<int>(state.range(0)));
    scene.ShowSeparate(false);
    scene.Frame(0);
    int frame = 0;
    for (auto _ : state) scene.Frame(++frame);
}

BENCHMARK(BM_SeparateObjects)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticBuffer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
