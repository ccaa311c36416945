#pragma once
// A fresh engine per test on a fixed 1/60 s clock, with the content resources, a puzzle camera and
// helpers to build small pictures and to drive the primary pointer frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"

class PuzzleFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr float kDt = static_cast<float>(kStep);
    engine::Engine engine;
    engine::Camera* camera = nullptr;

    void SetUp() override;
    void TearDown() override;

    // One frame: the input's per-frame states end, `feed` gives this frame's pointer events, then a step.
    template <class F>
    void Frame(F&& feed) {
        engine.input().BeginFrame();
        feed(engine.input());
        engine.Step(kStep);
    }
    void Frame() {
        Frame([](engine::Input&) {});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // A picture of `count` small triangles in a column, the i-th centred at (i * 0.1 - ..., y_i).
    static engine::PictureModel Column(int count, float angleX = 0, float angleY = 0, float angleZ = 0, float depth = 0.5f);

private:
    int m_TweenHook = 0;
};
