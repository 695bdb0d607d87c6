// The one game clock: game time in microseconds since the program started,
// and the time of day it shows, in the PC timer's ticks.
#pragma once

#include <cstdint>

namespace grendara {

// The PC's timer ticked 1573040 times a day (about 18.2 a second).
inline constexpr double kTicksPerDay = 1573040.0;
inline constexpr double kSecondsPerDay = 86400.0;

class GameClock {
 public:
  explicit GameClock(double timeOfDayAtStart = 0) : start_(timeOfDayAtStart) {}

  // Game time since the start, in microseconds.
  std::int64_t micros() const { return micros_; }
  void advance(double micros);
  void setStart(double timeOfDay) { start_ = timeOfDay; }

  // Seconds since midnight at the last timer tick, wrapping at midnight.
  float secondsOfDay() const;
  // Whole timer ticks since midnight (what a reseed joins to the generator).
  std::int64_t tickOfDay() const;

 private:
  double start_;
  std::int64_t micros_ = 0;
  double fraction_ = 0;  // sub-microsecond remainder of the advances
};

}  // namespace grendara
