// The arithmetic that ties the game clock to real time.
#include "platform/time/real_time_pacer.h"

#include <cmath>

namespace grendara {

std::int64_t RealTimePacer::lead(std::int64_t game, std::int64_t real) {
  if (!anchored_) {
    offset_ = real - game;
    anchored_ = true;
  }
  return game + offset_ - real;
}

std::int64_t RealTimePacer::sleepNeeded(std::int64_t game, std::int64_t real) {
  const std::int64_t ahead = lead(game, real);
  if (ahead < -settings_.maxLag) {
    // Re-anchor: game time from here on is due as if the game had only just
    // fallen the allowed lag behind.
    offset_ += -settings_.maxLag - ahead;
    return 0;
  }
  return ahead > settings_.slack ? ahead : 0;
}

long RealTimePacer::pollsDue(std::int64_t game, std::int64_t real, long most, double every) {
  if (most <= 0) return 0;
  const double behind = static_cast<double>(-lead(game, real));
  if (!(every > 0)) return most;  // polls that take no time are all due at once
  if (behind < every) return 0;
  const double due = std::floor(behind / every);
  return due >= static_cast<double>(most) ? most : static_cast<long>(due);
}

std::int64_t FrameSchedule::tickOf(std::int64_t time) const {
  std::int64_t tick = time / interval_;
  if (time < 0 && time % interval_ != 0) --tick;  // rounded down, also before zero
  return tick;
}

void FrameSchedule::changed(std::int64_t now) {
  if (pending_) return;  // already waiting for its tick
  at_ = (tickOf(now) + 1) * interval_;
  pending_ = true;
}

void FrameSchedule::bringForward(std::int64_t now) {
  if (pending_ && now < at_ && tickOf(now) > tickOf(shownAt_)) at_ = now;
}

std::int64_t FrameSchedule::untilDue(std::int64_t now) const {
  if (!pending_ || now >= at_) return 0;
  return at_ - now;
}

}  // namespace grendara
