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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "engine/app/AppModes.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "InProcessGame.h"

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;
using bench::ThreadCpuMs;
constexpr int kRounds = 20;
constexpr int kFramesPerRound = 3;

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

// The lobby, up and idle, in a game that runs in this process: the start screen, its two taps,
// the land loading and the lobby's fade-in.
struct Lobby : InProcessGame {
    Lobby() : InProcessGame("lobby") { Start(Script(), 9.0); }
};

// The box lies wholly outside the view of `viewProj`.
bool Outside(const glm::mat4& m, const engine::Bounds& b) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    for (const glm::vec4& p : {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2}) {
        const glm::vec3 n(p);
        if (glm::dot(n, b.center) + p.w < -glm::dot(b.extents, glm::abs(n))) return true;
    }
    return false;
}

// One sub-mesh of a mesh as a mesh of its own.
std::shared_ptr<engine::Mesh> SubMesh(const engine::Mesh& mesh, int subMesh) {
    auto part = std::make_shared<engine::Mesh>();
    part->SetVertices(mesh.vertices());
    part->SetColors(mesh.colors());
    part->SetUV(mesh.uv());
    part->SetIndices(mesh.GetIndices(subMesh));
    return part;
}

// The game's own handle on a material, so that the floor's mesh shares it.
std::shared_ptr<engine::Material> SharedOf(const std::vector<engine::MeshRenderer*>& renderers, const engine::Material* m) {
    for (engine::MeshRenderer* r : renderers)
        for (const auto& shared : r->sharedMaterials())
            if (shared.get() == m) return shared;
    return nullptr;
}

// The lobby's picture from static buffers, in a scene of its own: copies of the lobby's cameras,
// every mesh they draw merged where it is into one mesh per material and layer, and the UI's
// quads of one frame replayed.
struct Floor {
    std::unique_ptr<engine::Engine> scene;  // the floor's own objects
    std::unique_ptr<engine::RenderSystem> renderer;
    std::shared_ptr<engine::Canvas2D::Recording> ui;
    int meshes = 0;
    std::string error;

    explicit Floor(Lobby& lobby) {
        engine::Canvas2D& canvas = lobby.app->render().canvas();
        canvas.StartRecording();
        lobby.Frame();
        ui = canvas.TakeRecording();
        if (!ui) {
            error = "the lobby's UI frame could not be kept (masks or backdrops)";
            return;
        }
        std::vector<engine::Camera*> cameras;
        std::vector<engine::MeshRenderer*> renderers;
        lobby.app->engine().ForEachActiveObject([&](engine::Object& o) {
            if (auto* c = o.GetComponent<engine::Camera>(); c && c->enabled()) cameras.push_back(c);
            for (auto* r : o.GetComponents<engine::MeshRenderer>())
                if (r->enabled() && r->mesh() && !r->mesh()->vertices().empty()) renderers.push_back(r);
        });
        struct Group {
            std::vector<std::shared_ptr<engine::Mesh>> parts;
            std::vector<engine::Mesh::CombineInstance> instances;
        };
        std::map<std::pair<engine::Material*, int>, Group> groups;
        for (engine::MeshRenderer* r : renderers) {
            const engine::Mesh& mesh = *r->mesh();
            const glm::mat4 world = r->transform().localToWorldMatrix();
            bool seen = false;
            for (engine::Camera* c : cameras)
                if (c->DrawsLayer(r->gameObject().layer()) && !Outside(c->viewProjectionMatrix(), mesh.bounds().Transformed(world)))
                    seen = true;
            if (!seen) continue;
            const auto& materials = r->sharedMaterials();
            for (int sub = 0; sub < mesh.subMeshCount() && !materials.empty(); ++sub) {
                engine::Material* m = materials[std::min<size_t>(static_cast<size_t>(sub), materials.size() - 1)].get();
                if (!m || mesh.GetIndices(sub).empty()) continue;
                Group& g = groups[{m, r->gameObject().layer()}];
                g.parts.push_back(SubMesh(mesh, sub));
                g.instances.push_back({g.parts.back().get(), world});
            }
        }
        // From here on the floor's scene is the current one outside the game's own frames.
        scene = std::make_unique<engine::Engine>();
        for (engine::Camera* c : cameras) {
            engine::Object* o = engine::Object::Create("Camera");
            o->transform().SetPosition(c->transform().position());
            o->transform().SetRotation(c->transform().rotation());
            o->AddComponentCopy(*c);
        }
        for (auto& [key, group] : groups) {
            auto merged = std::make_shared<engine::Mesh>();
            merged->Combine(group.instances);
            engine::Object* o = engine::Object::Create("Static");
            o->SetLayer(key.second);
            o->AddComponent<engine::MeshFilter>()->SetSharedMesh(merged);
            o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(SharedOf(renderers, key.first));
            ++meshes;
        }
        renderer = std::make_unique<engine::RenderSystem>();
        renderer->AddOverlay([this](engine::Canvas2D& c) { c.Replay(*ui); });
    }
    ~Floor() {
        renderer.reset();
        scene.reset();
    }

    // What the shell does around a frame, with the floor's scene drawn in place of the game's. The
    // window's swap is left out, so the floor is a little cheaper than the game's frame could be.
    void Frame(Lobby& lobby) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, lobby.app->width(), lobby.app->height());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        renderer->RenderFrame(lobby.app->width(), lobby.app->height());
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
    Floor floor(lobby);
    if (!floor.error.empty()) {
        state.SkipWithError(floor.error.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) {
        lobby.Frame();
        floor.Frame(lobby);
    }
    const auto stats = lobby.app->render().stats();
    const auto canvas = lobby.app->render().canvas().stats();
    std::vector<double> frames, floors;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRound; ++i) {
            const auto a = Clock::now();
            lobby.Frame();
            frames.push_back(Ms(a, Clock::now()));
        }
        for (int i = 0; i < kFramesPerRound; ++i) {
            const auto a = Clock::now();
            floor.Frame(lobby);
            floors.push_back(Ms(a, Clock::now()));
        }
    }
    const double frame = Median(frames), floorMs = Median(floors);
    state.counters["frame_ms"] = frame;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = frame / floorMs;
    state.counters["draw_calls"] = stats.drawCalls + canvas.batches;
    std::printf("lobby: frame %.2f ms, static floor %.2f ms, ratio %.2f; 3D: %d cameras, %d renderers, %d draw calls, %d culled "
                "(floor: %d merged meshes); UI: %d quads in %d batches, %d meshes\n",
                frame, floorMs, frame / floorMs, stats.cameras, stats.renderers, stats.drawCalls, stats.culled, floor.meshes,
                canvas.quads, canvas.batches, canvas.meshes);
}
BENCHMARK(BM_LobbyFrame)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace
