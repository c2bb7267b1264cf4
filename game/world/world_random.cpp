/*
 * Sends each draw to the replaceable source, or to the engine's generator when none is set.
 */
#include "game/world/world_random.h"

#include "engine/core/core.h"

namespace game {
namespace {
WorldRandom::Source* g_source = nullptr;
}

int WorldRandom::Range(int minInclusive, int maxExclusive) {
    // Range(3, 3) returns 3 without advancing the random sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    return g_source ? g_source->Range(minInclusive, maxExclusive)
                    : engine::Random::Range(minInclusive, maxExclusive);
}

float WorldRandom::Range(float minInclusive, float maxInclusive) {
    return g_source ? g_source->Range(minInclusive, maxInclusive)
                    : engine::Random::Range(minInclusive, maxInclusive);
}

void WorldRandom::SetSource(Source* source) {
    // Only the pointer is kept, so the source must outlive its use.
    g_source = source;
}

}  // namespace game
