// The game's random generator: reseeded from the clock before every draw, as
// the old game did, yet each draw within one timer tick lands at its own point.
#pragma once

#include <cstdint>

namespace grendara {

class RandomGenerator {
 public:
  // Joins the clock's tick to the generator; successive reseeds within one
  // tick give different streams, so a painting's shapes do not pile up.
  void reseed(std::int64_t tick);
  // 0 <= value < 1, single precision.
  float unit();

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
  std::uint64_t reseeds_ = 0;
};

}  // namespace grendara
