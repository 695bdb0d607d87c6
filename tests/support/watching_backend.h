// A headless backend that lets a test look at the game each time game time
// passes (each drawing call, poll and pause pays its time there), and hear
// what it asked of the music.
#pragma once

#include <functional>

#include "backends/headless/headless_backend.h"
#include "support/recording_music_device.h"

namespace grendara::testing {

class WatchingBackend final : public HeadlessBackend {
 public:
  std::function<void(const Framebuffer&)> onTime;
  RecordingMusicDevice music;

  void clockAdvanced(GameClock&, const Framebuffer& screen) override {
    if (onTime) onTime(screen);
  }
  MusicDevice& musicDevice() override { return music; }
};

}  // namespace grendara::testing
