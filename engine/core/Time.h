#pragma once
// The frame clock. deltaTime is the real frame time (capped at maximumDeltaTime) times timeScale;
// with timeScale 0 it is 0, so waits, tweens and play timers stop while unscaled time runs on.
// Time is kept in double so that fixed 1/60 s steps land exactly on whole steps.
#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0.0f;            // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;                 // scaled seconds since start
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;            // frames begun so far; the first frame is 1

    static Time& Current();            // the running engine's clock
};

}  // namespace engine
