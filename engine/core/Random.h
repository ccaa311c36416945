#pragma once
// Random numbers with the engine's ranges: integers in [min, max) and floats in [min, max].
// One generator serves the game (Random::Main()); tests seed it for repeatable draws.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 0x5eed1234u) : m_Engine(seed) {}
    static Random& Main();

    void Seed(uint32_t seed) { m_Engine.seed(seed); }
    int Range(int minInclusive, int maxExclusive);          // min when the range is empty
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }              // [0, 1]

private:
    std::mt19937 m_Engine;
};

}  // namespace engine
