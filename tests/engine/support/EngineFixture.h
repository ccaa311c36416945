#pragma once
// A fresh engine per test, stepped on a fixed 1/60 s clock, with the log cleared and quiet.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;
    engine::Engine engine;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
};
