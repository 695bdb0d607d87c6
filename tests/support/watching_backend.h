// A headless backend that lets a test look at the game each time game time
// passes (each drawing call, poll and pause pays its time there), and hear
// what it asked of the music and which prompts it was told of.
#pragma once

#include <functional>
#include <string>
#include <vector>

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
  // The prompts the game has told of: "line" or "number" when one opens, "closed" when it ends.
  std::vector<std::string> prompts;
  void promptOpened(bool number) override { prompts.push_back(number ? "number" : "line"); }
  void promptClosed() override { prompts.push_back("closed"); }
};

}  // namespace grendara::testing
