/*
 * Both ranges draw from one generator, so each draw shifts those that follow, and an empty range
 * returns its minimum without drawing.
 */
#include "engine/core/Random.h"

namespace engine {

Random& Random::Main() {
    static Random instance{std::random_device{}()};
    return instance;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends: Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(m_Engine);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Uniform on the closed interval: draw on [0, 1] with 24 bits of resolution.
    uint32_t bits = m_Engine() >> 8;
    // Dividing by 16777215, the largest 24-bit value, lets t reach exactly 1.
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
