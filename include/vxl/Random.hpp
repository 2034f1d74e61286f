#pragma once
// Random numbers for games: one engine-wide generator (the standard library's 64-bit Mersenne
// Twister, std::mt19937_64), seeded from the system at start. Reseed() makes a run repeatable:
// the same seed gives the same sequence of results, call for call. Safe from any thread.
#include <cstdint>

namespace vxl {

/// An integer in [min, max], both included; the bounds may come in either order.
std::int32_t Random(std::int32_t min, std::int32_t max);
/// A number in [min, max); the bounds may come in either order. Equal bounds give that bound;
/// a NaN bound gives NaN. Ranges wider than the largest double (-DBL_MAX to DBL_MAX) are spread
/// across too.
double Random(double min, double max);
/// True with probability p (0 or below: never; 1 or above: always; NaN: never).
bool RandomBool(double p = 0.5);
/// Restarts the generator from a seed.
void Reseed(std::uint64_t seed);

}  // namespace vxl
