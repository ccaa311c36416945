#pragma once
// A private tween manager stepped on a fixed 1/60 s clock, and a float for the tweens to animate.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    engine::TweenManager manager;
    float value = 0.0f;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
    }
    void TearDown() override {
        engine::Log::ClearErrors();
        engine::Log::SetQuiet(false);
    }
    // A tween of `value` (or of another float) to `end`.
    engine::Tween FloatTo(float end, float duration) { return FloatTo(value, end, duration); }
    engine::Tween FloatTo(float& what, float end, float duration) {
        return manager.To<float>([&what] { return what; }, [&what](const float& v) { what = v; }, end, duration);
    }
    void Steps(int n, float scaled = kStep, float unscaled = kStep) {
        for (int i = 0; i < n; ++i) manager.Update(scaled, unscaled);
    }
};
