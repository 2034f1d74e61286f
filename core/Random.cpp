// The engine's random numbers: one generator for the process, behind a lock so that the UI
// thread, the game's thread and helpers may all draw from it.
#include "vxl/Random.hpp"

#include <cmath>
#include <mutex>
#include <random>
#include <utility>

namespace vxl {
namespace {

struct Generator {
  std::mutex mutex;
  std::mt19937_64 engine;

  Generator() {
    // Two words from the system's entropy source: runs differ unless the game reseeds.
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    engine.seed(seed);
  }
};

Generator& TheGenerator() {
  static Generator generator;
  return generator;
}

}  // namespace

std::int32_t Random(std::int32_t min, std::int32_t max) {
  if (min > max) std::swap(min, max);
  Generator& g = TheGenerator();
  std::lock_guard lock(g.mutex);
  return std::uniform_int_distribution<std::int32_t>(min, max)(g.engine);
}

double Random(double min, double max) {
  if (std::isnan(min) || std::isnan(max)) return std::nan("");
  if (min > max) std::swap(min, max);
  if (min == max) return min;
  Generator& g = TheGenerator();
  std::lock_guard lock(g.mutex);
  const double u = std::uniform_real_distribution<double>(0.0, 1.0)(g.engine);
  const double span = max - min;
  // A range wider than the largest double (-DBL_MAX to DBL_MAX) has no span to scale by; weighing
  // the bounds instead needs none and keeps the values spread across it.
  const double value = std::isfinite(span) ? u * span + min : min * (1.0 - u) + max * u;
  // Rounding may reach max (or pass a bound) for ranges near the limits of double; keep it open.
  return min <= value && value < max ? value : min;
}

bool RandomBool(double p) {
  if (!(p > 0.0)) return false;  // NaN too
  if (p >= 1.0) return true;
  Generator& g = TheGenerator();
  std::lock_guard lock(g.mutex);
  return std::bernoulli_distribution(p)(g.engine);
}

void Reseed(std::uint64_t seed) {
  Generator& g = TheGenerator();
  std::lock_guard lock(g.mutex);
  g.engine.seed(seed);
}

}  // namespace vxl
