// Keeps game time in step with real time: whether the window sleeps and for
// how long, and how much lag is forgiven when the machine falls behind. Pure
// arithmetic over microsecond counts; the caller supplies the real time.
#pragma once

#include <cstdint>

namespace grendara {

struct PacerSettings {
  // The game may run this far ahead of real time before the window sleeps, so
  // it sleeps in chunks instead of after every drawing call: about a frame of
  // the display, as waking more often would show nothing more.
  std::int64_t slack = 16000;
  // At most this much lag is made up by running without sleeps; beyond it the
  // lag is dropped, so a long stall is not followed by a burst.
  std::int64_t maxLag = 50000;
};

class RealTimePacer {
 public:
  explicit RealTimePacer(PacerSettings settings = {}) : settings_(settings) {}

  // How far game time `game` runs ahead of real time `real` (negative: behind).
  // The first call ties the two together.
  std::int64_t lead(std::int64_t game, std::int64_t real);
  // The real microseconds to sleep before game time `game` is due, or 0 while
  // the game is no more than the slack ahead. Drops lag beyond the allowance.
  std::int64_t sleepNeeded(std::int64_t game, std::int64_t real);
  // Of `most` keyboard polls, one each `every` microseconds of game time
  // after game time `game`, how many have had their moment by real time
  // `real`: the polls a key typed now comes too late for.
  long pollsDue(std::int64_t game, std::int64_t real, long most, double every);
  // The game stood still for `micros` of real time (a pause): game time from
  // here on is due that much later, so no lag is made up for it.
  void holdBack(std::int64_t micros) { offset_ += micros; }

 private:
  PacerSettings settings_;
  bool anchored_ = false;
  std::int64_t offset_ = 0;  // the real time at which game time 0 is due
};

// Something done at most once per interval of real time: handling the
// window's events while the game draws without pause.
class Cadence {
 public:
  explicit Cadence(std::int64_t interval) : interval_(interval) {}

  bool due(std::int64_t now) const { return !done_ || now - last_ >= interval_; }
  void done(std::int64_t now) {
    done_ = true;
    last_ = now;
  }

 private:
  std::int64_t interval_;
  bool done_ = false;
  std::int64_t last_ = 0;
};

// When the picture is shown: at the display's frame ticks, each change
// waiting for the next one. So a sight erased and drawn again between two
// ticks is shown drawn, once, and at most 60 frames go out a second.
class FrameSchedule {
 public:
  explicit FrameSchedule(std::int64_t interval) : interval_(interval) {}

  // The picture changed at `now` (or still differs from the one shown).
  void changed(std::int64_t now);
  bool pending() const { return pending_; }
  bool due(std::int64_t now) const { return pending_ && now >= at_; }
  // Microseconds until the waiting change is due; 0 when due or none waits.
  std::int64_t untilDue(std::int64_t now) const;
  // Nothing can change the picture before its tick (the game waits for a
  // key): the waiting change is due at once, unless a frame went out in this
  // tick already.
  void bringForward(std::int64_t now);
  void presented() {
    pending_ = false;
    shownAt_ = at_;
  }
  void setInterval(std::int64_t interval) { interval_ = interval; }

 private:
  std::int64_t interval_;
  bool pending_ = false;
  std::int64_t at_ = 0;
  std::int64_t shownAt_ = INT64_MIN / 2;  // when the last frame was due

  std::int64_t tickOf(std::int64_t time) const;
};

}  // namespace grendara
