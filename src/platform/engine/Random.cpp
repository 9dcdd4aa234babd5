#include "engine/Random.h"

#include <random>

namespace purrfall {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator(std::random_device{}());
    return generator;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

int Random::RangeInt(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Plain modulo over 64 random bits: the bias is far below anything a game can notice, and the result
    // does not depend on the standard library's distribution code, so a seed replays anywhere.
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
    return minInclusive + int(Generator()() % span);
}

float Random::UnitFromBits(std::uint64_t bits) {
    return float(double(bits >> 11) / double((std::uint64_t(1) << 53) - 1));
}

float Random::BetweenFromBits(float min, float max, std::uint64_t bits) {
    return min + (max - min) * UnitFromBits(bits);
}

float Random::Value() {
    return UnitFromBits(Generator()());
}

float Random::RangeFloat(float min, float max) {
    return BetweenFromBits(min, max, Generator()());
}

}  // namespace purrfall
