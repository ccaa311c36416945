#pragma once
// Render tests on a real GL context: a hidden 64 x 64 window (the offscreen EGL driver without a
// display). Tests skip with a message when no context can be made. Helpers build quads and read
// pixels with the bottom-left origin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Gpu.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"

class GpuFixture : public EngineFixture {
protected:
    static constexpr int kSize = 64;
    std::unique_ptr<engine::HiddenGlWindow> window;
    engine::RenderSystem renderer;

    void SetUp() override {
        EngineFixture::SetUp();
        window = std::make_unique<engine::HiddenGlWindow>(kSize, kSize);
        if (!window->ok()) GTEST_SKIP() << "no GL 3.3 context on this machine: " << window->error();
    }
    void TearDown() override {
        engine::Gpu::CheckError("end of test");
        for (const std::string& line : engine::Log::ErrorLines()) ADD_FAILURE() << "logged: " << line;
        window.reset();
        EngineFixture::TearDown();
    }

    // An orthographic camera at z = -10 looking along +Z; the view spans -1..1 in x and y.
    engine::Camera* MakeCamera(glm::vec4 background = {0, 0, 1, 1}) {
        engine::Object* o = engine::Object::Create("Camera");
        o->transform().SetPosition({0, 0, -10});
        auto* cam = o->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1.0f;
        cam->clearFlags = engine::Camera::ClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }

    // A quad from (x0, y0) to (x1, y1) at depth z, one colour per corner (bl, br, tr, tl).
    static std::shared_ptr<engine::Mesh> GradientQuad(float x0, float y0, float x1, float y1, float z,
                                                      std::array<glm::vec4, 4> colours) {
        auto m = std::make_shared<engine::Mesh>();
        m->SetVertices({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
        m->SetColors({colours.begin(), colours.end()});
        m->SetIndices({0, 1, 2, 0, 2, 3});
        return m;
    }
    static std::shared_ptr<engine::Mesh> Quad(float x0, float y0, float x1, float y1, float z, glm::vec4 colour) {
        return GradientQuad(x0, y0, x1, y1, z, {colour, colour, colour, colour});
    }

    engine::MeshRenderer* AddModel(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                                   const char* name = "model") {
        engine::Object* o = engine::Object::Create(name);
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    engine::CapturedFrame Draw() {
        renderer.RenderFrame(kSize, kSize);
        auto frame = engine::CaptureFramePixels(0, 0, kSize, kSize);
        EXPECT_TRUE(frame.has_value());
        // SHARDLANDS_RENDER_TEST_PNG=folder keeps every drawn frame for a look by eye.
        if (const char* dir = std::getenv("SHARDLANDS_RENDER_TEST_PNG"); dir && frame) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            engine::WritePng(std::filesystem::path(dir) / (std::string(info->name()) + "_" + std::to_string(++m_Shot) + ".png"), *frame);
        }
        return frame.value_or(engine::CapturedFrame{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 3)});
    }

    int m_Shot = 0;

    static glm::ivec3 Pixel(const engine::CapturedFrame& f, int x, int y) {
        const std::uint8_t* p = f.At(x, y);
        return {p[0], p[1], p[2]};
    }
};

// Channels within a tolerance (GPU rounding).
inline void ExpectPixel(const glm::ivec3& actual, const glm::ivec3& expected, int tolerance = 3) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << "red";
    EXPECT_NEAR(actual.g, expected.g, tolerance) << "green";
    EXPECT_NEAR(actual.b, expected.b, tolerance) << "blue";
}

// The same as a predicate, for checks that carry a message.
inline ::testing::AssertionResult PixelIs(const glm::ivec3& actual, const glm::ivec3& expected, int tolerance = 3) {
    const glm::ivec3 d = glm::abs(actual - expected);
    if (d.r <= tolerance && d.g <= tolerance && d.b <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}
