// The one random generator of the game, seedable for replays (--seed). All game code draws from here.
#pragma once

#include <cstdint>

namespace purrfall {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int RangeInt(int minInclusive, int maxExclusive);
    // A number in [min, max], both ends included.
    static float RangeFloat(float min, float max);
    // A number in [0, 1].
    static float Value();

    // The mapping of 64 random bits to those numbers, for a generator of one's own (the driver's player):
    // plain arithmetic on the bits, the same in every standard library, where the library's distributions
    // round differently near the ends of their range.
    static float UnitFromBits(std::uint64_t bits);
    static float BetweenFromBits(float min, float max, std::uint64_t bits);
};

}  // namespace purrfall
