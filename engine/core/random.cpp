/*
 * Every draw comes from one shared generator state, so the integer and float helpers advance the
 * same sequence, and adding, dropping or reordering a call changes all later results.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

// splitmix64 seeding a xoshiro256**: small, fast and identical on every platform, unlike the
// standard library's distributions.
struct Generator {
    uint64_t s[4];
    void Seed(uint64_t seed) {
        // The four words mix four different counter values reversibly, so they can't all be zero,
        // a state Next would never leave.
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        uint64_t result = Rotl(s[1] * 5, 7) * 9;
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& Gen() {
    // Built on first use with a fixed seed, so runs that skip InitState repeat too.
    static Generator g = [] {
        Generator x{};
        x.Seed(0x5EED);
        return x;
    }();
    return g;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Gen().Seed(seed);
}
uint64_t Random::Next() {
    return Gen().Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range consumes no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the difference can overflow int. For Range(-2, 3) the span is 5, and a
    // draw of 7 gives -2 + 2 = 0.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do draw = Gen().Next();
    while (draw >= limit);
    return int(int64_t(minInclusive) + int64_t(draw % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return float(Gen().Next() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding can miss the end: from -1e8 to 1 the sum gives 0.
    if (t >= 1.0f) v = maxInclusive;
    return v;
}

}  // namespace engine
