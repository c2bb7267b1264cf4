#pragma once
// Random: one seeded generator for the whole game, so a seeded headless run repeats exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    /// Restarts the sequence from this seed.
    static void InitState(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float Value();
    /// The next raw 64-bit draw.
    static uint64_t Next();
};

}  // namespace engine
