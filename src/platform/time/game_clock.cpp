// The game clock's arithmetic: accumulated game time and the time of day.
#include "platform/time/game_clock.h"

#include <cmath>

namespace grendara {

void GameClock::advanceRepeated(double micros, long times) {
  if (!(micros > 0)) return;
  for (; times > 0; --times) {
    const double before = fraction_;
    const std::int64_t whole = step(micros);
    // Once an advance leaves the remainder as it found it, every further one
    // adds the same whole microseconds and leaves it so again.
    if (fraction_ == before) {
      micros_ += whole * (times - 1);
      return;
    }
  }
}

std::int64_t GameClock::tickOfDay() const {
  double t = std::fmod(start_ + static_cast<double>(micros_) / 1e6, kSecondsPerDay);
  if (t < 0) t += kSecondsPerDay;
  auto tick = static_cast<std::int64_t>(std::floor(t * kTicksPerDay / kSecondsPerDay));
  if (tick >= static_cast<std::int64_t>(kTicksPerDay)) tick = 0;
  return tick;
}

float GameClock::secondsOfDay() const {
  return static_cast<float>(static_cast<double>(tickOfDay()) * kSecondsPerDay / kTicksPerDay);
}

}  // namespace grendara
