#pragma once
// WorldRandom: every random draw of the level world (the assignment, the clues of each person,
// spawn picks, patrol pauses). The draws go to engine::Random, the game's one seeded stream, so a
// seeded run repeats; a test may put a scripted source in its place to choose each draw and to
// see the ranges asked for, in order.
namespace game {

class WorldRandom {
public:
    /// What a scripted source answers.
    class Source {
    public:
        virtual ~Source() = default;
        /// An integer in [minInclusive, maxExclusive).
        virtual int Range(int minInclusive, int maxExclusive) = 0;
        /// A float in [minInclusive, maxInclusive].
        virtual float Range(float minInclusive, float maxInclusive) = 0;
    };

    /// Integer in [minInclusive, maxExclusive); minInclusive (and no draw) for an empty range.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive], both ends included.
    static float Range(float minInclusive, float maxInclusive);

    /// Draws from `source` instead of engine::Random until reset with null. Not owned.
    static void SetSource(Source* source);
};

}  // namespace game
