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
};

}  // namespace purrfall
