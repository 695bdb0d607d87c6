// The random generator: a SplitMix64 stream, restarted from the clock's tick
// and a count of reseeds at every reseed.
#include "platform/time/random.h"

namespace grendara {
namespace {

std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void RandomGenerator::reseed(std::int64_t tick) {
  // The reseed count keeps draws within one tick apart; the tick keeps the
  // game's randomness tied to the time of day, as it always was.
  std::uint64_t mix = static_cast<std::uint64_t>(tick) * 0xD1B54A32D192ED03ull;
  mix ^= ++reseeds_ * 0xA0761D6478BD642Full;
  state_ = mix;
  splitMix(state_);
}

float RandomGenerator::unit() {
  // 24 random bits: every value is exact in single precision and below 1.
  return static_cast<float>(splitMix(state_) >> 40) / 16777216.0f;
}

}  // namespace grendara
