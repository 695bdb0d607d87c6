// The game clock's arithmetic: accumulated game time and the time of day.
#include "platform/game_clock.h"

#include <cmath>

namespace grendara {

void GameClock::advance(double micros) {
  if (micros <= 0) return;
  // Three advances of 0.4 add one whole microsecond and carry about 0.2, so short steps still
  // count.
  fraction_ += micros;
  const double whole = std::floor(fraction_);
  micros_ += static_cast<std::int64_t>(whole);
  fraction_ -= whole;
}

std::int64_t GameClock::tickOfDay() const {
  double t = std::fmod(start_ + static_cast<double>(micros_) / 1e6, kSecondsPerDay);
  // fmod keeps a negative start's sign; -1 becomes 86399.
  if (t < 0) t += kSecondsPerDay;
  auto tick = static_cast<std::int64_t>(std::floor(t * kTicksPerDay / kSecondsPerDay));
  // Adding a day to a tiny negative remainder can round to 86400, one tick past the last.
  if (tick >= static_cast<std::int64_t>(kTicksPerDay)) tick = 0;
  return tick;
}

float GameClock::secondsOfDay() const {
  return static_cast<float>(static_cast<double>(tickOfDay()) * kSecondsPerDay / kTicksPerDay);
}

}  // namespace grendara
