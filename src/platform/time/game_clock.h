// The one game clock: game time in microseconds since the program started,
// and the time of day it shows, in the PC timer's ticks.
#pragma once

#include <cstdint>

#include "platform/time/time_of_day.h"

namespace grendara {

// The PC's timer ticked 1573040 times a day (about 18.2 a second).
inline constexpr double kTicksPerDay = 1573040.0;

class GameClock {
 public:
  explicit GameClock(double timeOfDayAtStart = 0) : start_(timeOfDayAtStart) {}

  // Game time since the start, in microseconds.
  std::int64_t micros() const { return micros_; }
  void advance(double micros) {
    if (micros > 0) step(micros);
  }
  // The same as `times` advances by `micros`, to the last bit: a turn's
  // thousands of keyboard polls at once.
  void advanceRepeated(double micros, long times);
  void setStart(double timeOfDay) { start_ = timeOfDay; }
  // The same start, time and remainder, to the last bit.
  bool operator==(const GameClock&) const = default;

  // Seconds since midnight at the last timer tick, wrapping at midnight.
  float secondsOfDay() const;
  // Whole timer ticks since midnight (what a reseed joins to the generator).
  std::int64_t tickOfDay() const;

 private:
  // One advance; the whole microseconds it added.
  std::int64_t step(double micros) {
    fraction_ += micros;
    // The remainder is never negative, so the cut is the floor.
    const auto whole = static_cast<std::int64_t>(fraction_);
    micros_ += whole;
    fraction_ -= static_cast<double>(whole);
    return whole;
  }

  double start_;
  std::int64_t micros_ = 0;
  double fraction_ = 0;  // sub-microsecond remainder of the advances
};

}  // namespace grendara
