/*
 * Readies the shared state that puzzle tests run on and builds small pictures for them. SetUp
 * resets the resources, measures whether the engine steps tweens by itself, hooks them in if not,
 * and creates the camera last; TearDown removes the hook and any tweens left.
 */
#include "game/support/PuzzleFixture.h"

#include "src/game/PuzzleCamera.h"

void PuzzleFixture::SetUp() {
    engine::Log::SetQuiet(true);
    engine::Log::ClearErrors();
    auto& res = engine::Resources::Main();
    res.Reset();
    res.AddRoot(SHARDLANDS_GENERATED_RESOURCES);
    res.AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    engine::TweenManager::Main().KillAll();
    // The game's tweens are stepped by the frame loop; step them here if this engine does not.
    float probe = 0.0f;
    engine::TweenManager::Main().To<float>([&] { return probe; }, [&](const float& v) { probe = v; }, 1.0f, 10.0f)
        .SetEase(engine::Ease::Linear);
    engine.Step(kStep);
    engine.Step(kStep);
    // The probe tween writes to a local through a reference, so it must end before SetUp returns.
    engine::TweenManager::Main().KillAll();
    // Two steps of a linear 10 s tween give about 0.0033, so exactly 0 means nobody stepped it.
    // Hooking regardless would run tweens at double speed.
    if (probe == 0.0f)
        m_TweenHook = engine.AddHook(engine::FramePhase::PostUpdate, [this] {
            engine::TweenManager::Main().Update(engine.time().deltaTime, engine.time().unscaledDeltaTime);
        });
    camera = PuzzleCamera::Create();
}

void PuzzleFixture::TearDown() {
    engine::TweenManager::Main().KillAll();
    if (m_TweenHook) engine.RemoveHook(m_TweenHook);
    engine::Log::SetQuiet(false);
}

engine::PictureModel PuzzleFixture::Column(int count, float angleX, float angleY, float angleZ, float depth) {
    engine::PictureModel m;
    m.name = "column";
    m.angleX = angleX;
    m.angleY = angleY;
    m.angleZ = angleZ;
    m.frontToBackSpace = depth;
    for (int i = 0; i < count; ++i) {
        // Five columns, rising 0.25 per triangle: i = 7 gives x = 0, y = 0.75.
        const float x = 0.3f * static_cast<float>(i % 5) - 0.6f;
        const float y = 0.25f * static_cast<float>(i) - 1.0f;
        engine::PictureTriangle t;
        t.positions = {glm::vec3(x - 0.1f, y - 0.1f, 0), glm::vec3(x + 0.1f, y - 0.1f, 0), glm::vec3(x, y + 0.2f, 0)};
        const glm::vec4 c(0.1f * static_cast<float>(i % 10), 0.5f, 0.2f, 1.0f);
        t.colors = {c, c, c};
        m.triangles.push_back(t);
    }
    return m;
}
