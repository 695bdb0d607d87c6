// The beep through the sound device: opened at the first beep, silent for
// good when there is no device. Queues the tone and returns at once.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace grendara {

class Beeper {
 public:
  Beeper() = default;
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;
  ~Beeper();

  void beep();
  // The beep's volume from now on, 0 (none) to 100, as the music's is heard.
  void setVolume(int volume);
  // Pauses the device once the tone has played, so an idle game does not keep
  // the sound system streaming silence.
  void settle();
  // Microseconds until settle has something to do; nullopt while nothing plays.
  std::optional<std::int64_t> untilSettle() const;

 private:
  void open();

  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  bool playing_ = false;
  Uint64 settleAt_ = 0;  // SDL ticks: when settle looks at the device next
  int volume_ = 100;
  std::vector<std::int16_t> tone_;
};

}  // namespace grendara
