// The beep through the sound device: opened at the first beep, silent for
// good when there is no device. Queues the tone and returns at once.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace grendara {

class Beeper {
 public:
  Beeper() = default;
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;
  ~Beeper();

  void beep();
  // Pauses the device once the tone has played, so an idle game does not keep
  // the sound system streaming silence.
  void settle();

 private:
  void open();

  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  bool playing_ = false;
  Uint64 lastBeep_ = 0;  // SDL ticks
  std::vector<std::int16_t> tone_;
};

}  // namespace grendara
