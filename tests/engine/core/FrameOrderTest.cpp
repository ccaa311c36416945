#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/support/EngineFixture.h"
#include "engine/tween/TweenManager.h"

namespace {

// Watches a tweened value from Update and LateUpdate: tweens step between the two.
class Watcher : public engine::Component {
    SHARDLANDS_COMPONENT(Watcher)
public:
    float* value = nullptr;
    std::vector<std::pair<float, float>> seen;  // (in Update, in LateUpdate)

protected:
    void Update() override { seen.push_back({*value, 0.0f}); }
    void LateUpdate() override { seen.back().second = *value; }
};

class FrameOrderTest : public EngineFixture {
protected:
    void TearDown() override {
        engine::TweenManager::Main().KillAll();
        EngineFixture::TearDown();
    }
};

TEST_F(FrameOrderTest, TweensStepAfterUpdateAndBeforeLateUpdateInScaledTime) {
    float v = 0.0f;
    auto* w = engine::Object::Create("w")->AddComponent<Watcher>();
    w->value = &v;
    engine::TweenManager::Main().To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 0.5f).SetEase(engine::Ease::Linear);
    Frames(15);
    EXPECT_FLOAT_EQ(w->seen[0].first, 0.0f);
    EXPECT_GT(w->seen[0].second, 0.0f);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    engine.time().timeScale = 0.0f;
    Frames(30);
    EXPECT_NEAR(v, 0.5f, 1e-4f);  // frozen while the game is paused
    engine.time().timeScale = 1.0f;
    Frames(15);
    EXPECT_FLOAT_EQ(v, 1.0f);     // ends exactly on the 30th running step
}

}  // namespace
